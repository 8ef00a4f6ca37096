// Blocks of one size carved from slabs that are kept for reuse. Lists hold
// a node per element; a heap block each would cost a header and rounding
// on top of the node, and a page holds hundreds of thousands of them.
#pragma once
#include <cstddef>
#include <vector>

class NodeSlabs {
 public:
  // The `keptSize` bytes from `keptOffset` on stay readable in a released
  // block; under AddressSanitizer the rest of it is poisoned until it is
  // taken again, so that a use after release is still reported.
  explicit NodeSlabs(size_t size, size_t keptOffset = 0, size_t keptSize = 0);
  ~NodeSlabs();
  NodeSlabs(const NodeSlabs&) = delete;
  NodeSlabs& operator=(const NodeSlabs&) = delete;

  // A block of the size, aligned as a pointer; null when memory runs out.
  void* Take();
  // Back for the next Take; its first word is overwritten, the rest kept
  // (readable only where the constructor says).
  void Give(void* block);

 private:
  size_t size_;
  size_t keptOffset_, keptSize_;
  void* free_ = nullptr;  // released blocks, linked through their first word
  char* next_ = nullptr;  // the unused part of the newest slab
  char* end_ = nullptr;
  size_t slabBlocks_ = 64;  // grows with use, so that a few lists stay small
  std::vector<void*> slabs_;
};
