#include "document/TagArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

TagArena* TagArena::current = nullptr;

namespace {

// Large, and in huge pages where the system offers them: fresh small pages
// cost a fault and a TLB miss each, more than the parse itself. Only the
// pages used become resident.
constexpr size_t kBlockSize = size_t{4} << 20;
constexpr size_t kBlockHeader = 32;

}  // namespace

TagArena::~TagArena() {
  while (blocks_) {
    Block* next = blocks_->next;
    munmap(blocks_, blocks_->size);
    blocks_ = next;
  }
}

TagArena::Block* TagArena::NewBlock(size_t atLeast) {
  size_t size = kBlockSize;
  while (size < atLeast + kBlockHeader) {
    if (size > SIZE_MAX / 2) throw std::bad_alloc();
    size *= 2;
  }
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  madvise(memory, size, MADV_HUGEPAGE);
  Block* block = static_cast<Block*>(memory);
  block->next = blocks_;
  block->size = size;
  block->used = kBlockHeader;
  blocks_ = block;
  return block;
}

void* TagArena::Take(size_t n, size_t align) {
  if (n > SIZE_MAX / 4) throw std::bad_alloc();
  Block* block = blocks_;
  size_t at = block ? (block->used + align - 1) & ~(align - 1) : 0;
  bool fits = block && at <= block->size && block->size - at >= n;
  // What the tree takes, its alignment included; a new block's header
  // is the arena's own.
  size_t taken = fits ? at - block->used + n : n;
  if (taken > left_) throw std::bad_alloc();
  if (!fits) {
    // Blocks start page-aligned, and the header keeps any smaller
    // alignment.
    block = NewBlock(n + align);
    at = (block->used + align - 1) & ~(align - 1);
  }
  left_ -= taken;
  block->used = at + n;
  return reinterpret_cast<char*>(block) + at;
}

char* TagArena::Copy(const char* begin, const char* end) {
  size_t n = static_cast<size_t>(end - begin);
  char* copy = static_cast<char*>(Take(n + 1, 1));
  if (n) memcpy(copy, begin, n);
  copy[n] = '\0';
  return copy;
}
