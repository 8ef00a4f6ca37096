// The flat pointer set that group walks mark their objects in: each
// pointer taken once, however it is spaced from the others and however
// often the block grows, and found after a short walk: a hash that sent
// many pointers to one slot would still take each once, slowly.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/PointerSet.h"

namespace {

const void* At(uintptr_t address) { return reinterpret_cast<const void*>(address); }

TEST(PointerSet, TakesEachPointerOnceAcrossGrowth) {
  // Addresses as objects of a heap have them, and spaced so that only high
  // bits tell them apart.
  const uint64_t strides[] = {8, 16, 48, 4096, uint64_t{1} << 20, uint64_t{1} << 32};
  for (uint64_t stride : strides) {
    SCOPED_TRACE("stride " + std::to_string(stride));
    PointerSet set(3);  // grows many times over
    constexpr int kCount = 3000;
    const uintptr_t base = 0x100000;
    for (int i = 0; i < kCount; ++i) {
      ASSERT_TRUE(set.Insert(At(base + i * stride))) << i;
      // Each earlier one, asked again now and then, is still held.
      if (i % 7 == 0) {
        EXPECT_FALSE(set.Insert(At(base + (i / 2) * stride))) << i;
      }
    }
    EXPECT_EQ(set.Size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) EXPECT_FALSE(set.Insert(At(base + i * stride))) << i;
    EXPECT_EQ(set.Size(), static_cast<size_t>(kCount));
    // At most half full, a hash that spreads the pointers keeps every walk
    // within a few slots; one that gathers them walks thousands.
    EXPECT_LE(set.LongestProbe(), 16u);
  }
}

TEST(PointerSet, NullIsNeverHeld) {
  PointerSet set;
  EXPECT_FALSE(set.Insert(nullptr));
  EXPECT_TRUE(set.Insert(At(64)));
  EXPECT_FALSE(set.Insert(nullptr));
  EXPECT_EQ(set.Size(), 1u);
}

}  // namespace
