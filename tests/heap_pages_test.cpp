// The heap that received objects grow: after start-up it grows in large
// steps, and what it grows into is marked for huge pages, so that objects
// allocated later fault in 2 MiB at a time.
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "receiver/HeapPages.h"

// Every madvise of the program comes here first, to be counted.
int madviseCalls = 0;
extern "C" int madvise(void* address, size_t length, int advice) {
  ++madviseCalls;
  return static_cast<int>(syscall(SYS_madvise, address, length, advice));
}

namespace {

// The flags of the mapping that holds the address, from /proc/self/smaps.
std::string MappingFlags(const void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' '))
      inside = from <= at && at < to;
    else if (inside && line.rfind("VmFlags:", 0) == 0)
      return line;
  }
  return "";
}

bool Marked(const void* address) { return MappingFlags(address).find(" hg") != std::string::npos; }

// Why the kernel cannot mark memory for huge pages, or empty when it can:
// a kernel built without transparent huge pages has no such setting and
// refuses the advice.
std::string WithoutHugePages() {
  const char* setting = "/sys/kernel/mm/transparent_hugepage/enabled";
  if (!std::ifstream(setting)) return std::string("the kernel has no transparent huge pages (no ") +
                                      setting + ")";
  const size_t bytes = 4 << 20;
  void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return "no memory to try the advice on";
  const bool refused = madvise(probe, bytes, MADV_HUGEPAGE) != 0;
  munmap(probe, bytes);
  return refused ? "the kernel refuses MADV_HUGEPAGE" : "";
}

TEST(HeapPages, WhatTheHeapGrowsIntoIsMarkedForHugePages) {
  // Under a sanitizer's allocator the C library's heap is not where
  // objects go; there is nothing to mark.
  if (mallopt(M_TOP_PAD, 0) != 1) GTEST_SKIP() << "malloc is not the C library's";
  const std::string without = WithoutHugePages();
  if (!without.empty()) GTEST_SKIP() << without;
  void* before = malloc(64);
  EXPECT_FALSE(Marked(before)) << MappingFlags(before);

  GrowHeapInLargeSteps();
  const uintptr_t start = reinterpret_cast<uintptr_t>(sbrk(0));
  // Small blocks, as objects and their list nodes are, until the heap has
  // grown past its end at start-up.
  // Room for them all first, so that no freed buffer of the vector is
  // what a later block reuses.
  std::vector<void*> blocks;
  blocks.reserve(kHeapStep / 16);
  while (reinterpret_cast<uintptr_t>(sbrk(0)) == start) blocks.push_back(malloc(64));
  EXPECT_GE(reinterpret_cast<uintptr_t>(sbrk(0)) - start, kHeapStep) << "one large step";
  AdviseGrownHeap();

  void* after = malloc(64);
  EXPECT_TRUE(Marked(after)) << MappingFlags(after);
  EXPECT_FALSE(Marked(before)) << "what was there before stays as it was";

  // Given back, below where it began to grow, and grown again to the same
  // end: the new mapping is marked too, from where the heap now begins to grow.
  for (void* block : blocks) free(block);
  free(after);
  malloc_trim(0);
  blocks.clear();
  const uintptr_t trimmed = reinterpret_cast<uintptr_t>(sbrk(0));
  ASSERT_LT(trimmed, start) << "given back below where it began to grow";
  AdviseGrownHeap();
  while (reinterpret_cast<uintptr_t>(sbrk(0)) <= trimmed) blocks.push_back(malloc(64));
  AdviseGrownHeap();
  void* regrown = malloc(64);
  EXPECT_TRUE(Marked(regrown)) << MappingFlags(regrown);
  for (void* block : blocks) free(block);
  free(regrown);
  free(before);
}

// Whether every page of the bytes after the address is in memory.
bool Resident(const void* address, size_t bytes) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t from = (reinterpret_cast<uintptr_t>(address) + page - 1) & ~(page - 1);
  std::vector<unsigned char> in(bytes / page);
  if (mincore(reinterpret_cast<void*>(from), in.size() * page, in.data()) != 0) return false;
  for (unsigned char flags : in)
    if (!(flags & 1)) return false;
  return true;
}

TEST(HeapPages, QuietTimeFaultsInWhatTheNextObjectsTake) {
  if (mallopt(M_TOP_PAD, 0) != 1) GTEST_SKIP() << "malloc is not the C library's";
  // A top of the heap that no one has touched yet.
  malloc_trim(0);
  GrowHeapInLargeSteps();
  TouchHeapAhead();
  // Larger than any block the bins keep, so taken from the heap's top,
  // where a burst's objects go once the freed blocks are used up.
  void* next = malloc(1 << 20);
  EXPECT_TRUE(Resident(next, kTouchedAhead / 2));
  free(next);
}

// A batch that leaves the heap where it was costs no system call; one that
// grew it costs one.
TEST(HeapPages, OnlyAHeapThatMovedIsMarkedAgain) {
  if (mallopt(M_TOP_PAD, 0) != 1) GTEST_SKIP() << "malloc is not the C library's";
  GrowHeapInLargeSteps();
  std::vector<void*> blocks;
  blocks.reserve(2 * kHeapStep / 16);
  auto grow = [&] {
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    while (reinterpret_cast<uintptr_t>(sbrk(0)) == end) blocks.push_back(malloc(64));
  };
  grow();
  AdviseGrownHeap();
  const int calls = madviseCalls;
  for (int batch = 0; batch < 100; ++batch) {
    blocks.push_back(malloc(64));  // from the room the last growth left
    AdviseGrownHeap();
  }
  EXPECT_EQ(madviseCalls, calls) << "the heap did not move";
  grow();
  AdviseGrownHeap();
  EXPECT_EQ(madviseCalls, calls + 1);
  void* grown = malloc(64);
  EXPECT_TRUE(Marked(grown)) << MappingFlags(grown);
  free(grown);
  for (void* block : blocks) free(block);
}

}  // namespace
