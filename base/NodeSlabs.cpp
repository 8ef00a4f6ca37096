/*
 * Hands out fixed-size blocks carved from malloc'ed slabs, taking released ones first, last
 * released first out, through a list linked by their first words.
 */
#include "base/NodeSlabs.h"

#include <cstdlib>
#include <new>

#include "base/AddressSanitizer.h"
#ifdef TAVO_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
constexpr size_t kMostSlabBlocks = 4096;

void Poison(void* at, size_t size) {
#ifdef TAVO_ASAN
  if (size) ASAN_POISON_MEMORY_REGION(at, size);
#else
  (void)at;
  (void)size;
#endif
}

void Unpoison(void* at, size_t size) {
#ifdef TAVO_ASAN
  ASAN_UNPOISON_MEMORY_REGION(at, size);
#else
  (void)at;
  (void)size;
#endif
}
}  // namespace

// Rounded up to a multiple of 8: 12 gives 16, and stamped blocks then lie 24 bytes apart.
NodeSlabs::NodeSlabs(size_t size, bool stamped)
    : size_((size + alignof(uint64_t) - 1) / alignof(uint64_t) * alignof(uint64_t)),
      header_(stamped ? sizeof(uint64_t) : 0) {}

NodeSlabs::~NodeSlabs() {
  for (void* slab : slabs_) std::free(slab);
}

void* NodeSlabs::Take() {
  if (free_) {
    void* block = free_;
    // Unpoisoned before its link word is read, since Give poisoned it.
    Unpoison(block, size_);
    free_ = *static_cast<void**>(block);
    return block;
  }
  if (next_ == end_) {
    // Reserved before the malloc, so push_back cannot throw and lose the slab.
    if (slabs_.size() == slabs_.capacity()) {
      try {
        slabs_.reserve(slabs_.size() * 2 + 8);
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    }
    const size_t stride = header_ + size_;
    char* slab = static_cast<char*>(std::malloc(stride * slabBlocks_));
    if (!slab) return nullptr;
    slabs_.push_back(slab);
    next_ = slab;
    end_ = slab + stride * slabBlocks_;
    // 64, 128 and so on up to 4096 blocks a slab.
    if (slabBlocks_ < kMostSlabBlocks) slabBlocks_ *= 2;
  }
  void* block = next_ + header_;
  next_ += header_ + size_;
  if (header_) Stamp(block) = 0;
  return block;
}

void NodeSlabs::Give(void* block) {
  if (!block) return;
  *static_cast<void**>(block) = free_;
  free_ = block;
  Poison(block, size_);
}
