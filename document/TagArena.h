// The memory of one tag tree: taken from the system in large blocks and
// handed back whole when the tree goes, so that reading a large document
// leaves no scattered free blocks resident behind it.
#pragma once
#include <cstddef>

class TagArena {
 public:
  TagArena() = default;
  ~TagArena();
  TagArena(const TagArena&) = delete;
  TagArena& operator=(const TagArena&) = delete;

  void* Take(size_t n);

  // The arena that TagAlloc takes from; null: the ordinary heap.
  static TagArena* current;

 private:
  struct Block {
    Block* next;
    size_t size;
    size_t used;
  };
  Block* NewBlock(size_t atLeast);

  Block* blocks_ = nullptr;  // the newest first
};

// Memory of the tree's nodes, attributes and texts: from the current arena
// when there is one, else from the heap. TagFree releases heap blocks and
// leaves arena blocks to their arena.
void* TagAlloc(size_t n);
void TagFree(void* p);

// Makes the arena current for as long as it lives.
class UseTagArena {
 public:
  explicit UseTagArena(TagArena* arena) : saved_(TagArena::current) { TagArena::current = arena; }
  ~UseTagArena() { TagArena::current = saved_; }
  UseTagArena(const UseTagArena&) = delete;
  UseTagArena& operator=(const UseTagArena&) = delete;

 private:
  TagArena* saved_;
};
