#include "document/TagArena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

TagArena* TagArena::current = nullptr;

namespace {

// Large, and in huge pages where the system offers them: fresh small pages
// cost a fault and a TLB miss each, more than the parse itself.
constexpr size_t kBlockSize = size_t{4} << 20;
constexpr size_t kAlign = 16;
// Every block handed out starts with this much, which says where it came from.
constexpr size_t kHeader = 16;
constexpr uint32_t kFromHeap = 0x48656170;
constexpr uint32_t kFromArena = 0x4172656e;

size_t Rounded(size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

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
  while (size < atLeast + Rounded(sizeof(Block))) size *= 2;
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  madvise(memory, size, MADV_HUGEPAGE);
  Block* block = static_cast<Block*>(memory);
  block->next = blocks_;
  block->size = size;
  block->used = Rounded(sizeof(Block));
  blocks_ = block;
  return block;
}

void* TagArena::Take(size_t n) {
  n = Rounded(n);
  Block* block = blocks_;
  if (!block || block->size - block->used < n) block = NewBlock(n);
  void* p = reinterpret_cast<char*>(block) + block->used;
  block->used += n;
  return p;
}

void* TagAlloc(size_t n) {
  TagArena* arena = TagArena::current;
  void* block = arena ? arena->Take(n + kHeader) : std::malloc(n + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<uint32_t*>(block) = arena ? kFromArena : kFromHeap;
  return static_cast<char*>(block) + kHeader;
}

void TagFree(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  if (*static_cast<uint32_t*>(block) == kFromHeap) std::free(block);
}
