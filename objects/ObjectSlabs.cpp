// Where the memory of drawing objects comes from: slabs of one size each.
#include <cstddef>
#include <new>

#include "base/AddressSanitizer.h"
#include "base/NodeSlabs.h"
#include "objects/DrawObject.h"

namespace {

// Larger objects (few: texts with their runs, images) take heap blocks.
constexpr size_t kStep = 8;
constexpr size_t kLargestSlabbed = 256;

// Under AddressSanitizer each object is a heap block of its own, so that a
// lost one is reported as a leak and a write past one as an overflow.
constexpr bool kSlabbed = !kAddressSanitized;

bool Slabbed(size_t size) { return kSlabbed && size <= kLargestSlabbed; }

// Never released: objects may be destroyed at exit after any other static.
NodeSlabs& SlabsOf(size_t size) {
  static NodeSlabs* slabs[kLargestSlabbed / kStep + 1] = {};
  const size_t step = (size + kStep - 1) / kStep;
  if (!slabs[step]) slabs[step] = new NodeSlabs(step * kStep);
  return *slabs[step];
}

}  // namespace

void* DrawObject::operator new(size_t size) {
  if (!Slabbed(size)) return ::operator new(size);
  if (void* block = SlabsOf(size).Take()) return block;
  throw std::bad_alloc();
}

void DrawObject::operator delete(void* object, size_t size) {
  if (!object) return;
  if (Slabbed(size))
    SlabsOf(size).Give(object);
  else
    ::operator delete(object);
}
