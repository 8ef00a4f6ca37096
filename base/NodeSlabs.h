// Blocks of one size carved from slabs that are kept for reuse. Lists hold
// a node per element; a heap block each would cost a header and rounding
// on top of the node, and a page holds hundreds of thousands of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class NodeSlabs {
 public:
  // Under AddressSanitizer a released block is poisoned until it is taken
  // again, so that a use after release is reported. Stamped: each block
  // has a stamp in front of it, outside the block, that stays readable
  // whether the block is taken or released (0 in a new block).
  explicit NodeSlabs(size_t size, bool stamped = false);
  ~NodeSlabs();
  NodeSlabs(const NodeSlabs&) = delete;
  NodeSlabs& operator=(const NodeSlabs&) = delete;

  // A block of the size, aligned as a pointer; null when memory runs out.
  void* Take();
  // Back for the next Take; its first word is overwritten, the rest kept
  // but not to be read.
  void Give(void* block);
  // The stamp in front of a block of stamped slabs, taken or released: who
  // keeps a pointer to a block may check it without reading the block.
  static uint64_t& Stamp(void* block) { return static_cast<uint64_t*>(block)[-1]; }
  static uint64_t Stamp(const void* block) { return static_cast<const uint64_t*>(block)[-1]; }

 private:
  size_t size_;
  size_t header_;  // the stamp's bytes in front of each block, or 0
  void* free_ = nullptr;  // released blocks, linked through their first word
  char* next_ = nullptr;  // the unused part of the newest slab
  char* end_ = nullptr;
  size_t slabBlocks_ = 64;  // grows with use, so that a few lists stay small
  std::vector<void*> slabs_;
};
