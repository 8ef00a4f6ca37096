#include "receiver/HeapPages.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The lowest end the heap has had since start-up; 0 while not growing.
uintptr_t growthStart = 0;
// The end of the heap when it was last marked.
uintptr_t advisedEnd = 0;
uintptr_t pageSize = 4096;

}  // namespace

void GrowHeapInLargeSteps() {
  if (mallopt(M_TOP_PAD, static_cast<int>(kHeapStep)) != 1) return;
  // Setting the pad fixes the size from which a block gets a mapping of its
  // own (small pages, faulted again on every regrowth) at its default:
  // the arrays that grow with a page, up to half a step, come from the heap.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapStep / 2));
  pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  growthStart = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(pageSize - 1);
}

void AdviseGrownHeap() {
  if (!growthStart) return;
  // sbrk(0) is the C library's own note of the end: no system call.
  const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
  // Most batches leave the heap where it was: nothing new to mark.
  if (end == advisedEnd) return;
  advisedEnd = end;
  // A heap given back below where it began to grow grows again from there.
  if (end < growthStart) growthStart = end & ~(pageSize - 1);
  // All of it each time it moved: a heap given back and grown again is a
  // new mapping, and for what is marked already the kernel only looks at
  // its flags. Pages already touched stay small; the untouched rest of the
  // step faults in huge pages.
  if (end > growthStart)
    madvise(reinterpret_cast<void*>(growthStart), end - growthStart, MADV_HUGEPAGE);
}

void TouchHeapAhead() {
  if (!growthStart) return;
  // Below the mapping threshold, so taken from the heap's top (growing it
  // if need be) and given back to it.
  void* block = std::malloc(kTouchedAhead);
  if (!block) return;
  AdviseGrownHeap();
  volatile char* bytes = static_cast<volatile char*>(block);
  for (unsigned long at = 0; at < kTouchedAhead; at += pageSize) bytes[at] = 0;
  std::free(block);
}
