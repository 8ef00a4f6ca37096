/*
 * Hands out blocks of one rounded size: Take reuses released blocks first, then carves the newest
 * slab, each new slab twice as many blocks up to 4096; only the destructor frees slabs.
 */
#include "document/NodeSlabs.h"

#include <cstdlib>
#include <new>

namespace {
constexpr size_t kMostSlabBlocks = 4096;
}

// Rounds up to a pointer's alignment: 20 bytes with 8-byte alignment gives 24.
NodeSlabs::NodeSlabs(size_t size)
    : size_((size + alignof(void*) - 1) / alignof(void*) * alignof(void*)) {}

NodeSlabs::~NodeSlabs() {
  for (void* slab : slabs_) std::free(slab);
}

void* NodeSlabs::Take() {
  if (free_) {
    void* block = free_;
    free_ = *static_cast<void**>(block);
    return block;
  }
  if (next_ == end_) {
    // Reserving first means push_back cannot throw after malloc.
    if (slabs_.size() == slabs_.capacity()) {
      try {
        slabs_.reserve(slabs_.size() * 2 + 8);
      } catch (const std::bad_alloc&) {
        return nullptr;
      }
    }
    char* slab = static_cast<char*>(std::malloc(size_ * slabBlocks_));
    if (!slab) return nullptr;
    slabs_.push_back(slab);
    next_ = slab;
    end_ = slab + size_ * slabBlocks_;
    if (slabBlocks_ < kMostSlabBlocks) slabBlocks_ *= 2;
  }
  void* block = next_;
  next_ += size_;
  return block;
}

void NodeSlabs::Give(void* block) {
  if (!block) return;
  *static_cast<void**>(block) = free_;
  free_ = block;
}
