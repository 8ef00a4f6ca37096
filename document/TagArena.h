// The memory of one tag tree: the file's text, the nodes and the texts that
// do not fit in place, taken from the system in large blocks and handed
// back whole when the tree goes, so that reading a large document leaves
// nothing resident behind it.
#pragma once
#include <cstddef>
#include <cstdint>

class TagArena {
 public:
  TagArena() = default;
  ~TagArena();
  TagArena(const TagArena&) = delete;
  TagArena& operator=(const TagArena&) = delete;

  // n bytes at the given alignment (a power of two), valid until the arena
  // goes; throws std::bad_alloc when the system has no more.
  void* Take(size_t n, size_t align = alignof(std::max_align_t));
  // A NUL-terminated copy of [begin, end).
  char* Copy(const char* begin, const char* end);
  // From now on at most this many more bytes are taken; a Take beyond
  // throws std::bad_alloc.
  void SetLimit(size_t bytes) { left_ = bytes; }

  // The arena that the tree's nodes are taken from while a file is parsed.
  static TagArena* current;

 private:
  struct Block {
    Block* next;
    size_t size;
    size_t used;
  };
  Block* NewBlock(size_t atLeast);

  Block* blocks_ = nullptr;  // the newest first
  size_t left_ = SIZE_MAX;
};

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
