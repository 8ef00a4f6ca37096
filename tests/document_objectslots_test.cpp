// The map from objects to an index's slots: what it answers after adds and
// erases of many objects, whatever the spacing of their addresses, and
// that it grows by chunks that stay well filled.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "document/ObjectSlots.h"

namespace {

// Addresses only: the map never reads an object.
const DrawObject* At(uintptr_t address) { return reinterpret_cast<const DrawObject*>(address); }

struct Spacing {
  const char* name;
  uintptr_t stride;
};

// Against a plain map, after random adds and erases: erases move pairs
// back into the holes they leave, also across the end of a chunk, and
// splits hand each pair to one of two chunks.
TEST(ObjectSlots, AnswersAsAPlainMapAfterAddsAndErases) {
  const Spacing spacings[] = {
      {"blocks of a rectangle from the heap", 80},
      {"blocks of 16 bytes", 16},
      {"pages", 4096},
  };
  for (const Spacing& spacing : spacings) {
    SCOPED_TRACE(spacing.name);
    ObjectSlots slots;
    std::unordered_map<const DrawObject*, uint32_t> model;
    std::mt19937 random(7);
    const uintptr_t base = 0x7f0000000000;
    constexpr uint32_t kObjects = 20000;
    for (int step = 0; step < 200000; ++step) {
      const DrawObject* object = At(base + spacing.stride * (random() % kObjects));
      // Mostly adds early, as a page fills, then as many erases.
      const bool add = random() % 100 < (step < 60000 ? 90 : 45);
      if (add) {
        const uint32_t slot = static_cast<uint32_t>(step);
        ASSERT_EQ(slots.Add(object, slot), model.emplace(object, slot).second);
      } else {
        slots.Erase(object);
        model.erase(object);
      }
      ASSERT_EQ(slots.Size(), model.size());
    }
    for (uint32_t i = 0; i < kObjects; ++i) {
      const DrawObject* object = At(base + spacing.stride * i);
      auto it = model.find(object);
      ASSERT_EQ(slots.Find(object), it == model.end() ? ObjectSlots::kNone : it->second) << i;
    }
  }
}

// A million objects: the chunks hold on average more than a third of the
// pairs they have room for, so that an object costs few bytes; and a
// map of one chunk fills it up to its bound before splitting it.
TEST(ObjectSlots, GrowsByChunksThatStayFilled) {
  ObjectSlots slots;
  for (uint32_t i = 0; i < ObjectSlots::kMostPairs; ++i) slots.Add(At(0x10000 + 80 * i), i);
  EXPECT_EQ(slots.Chunks(), 1u);
  slots.Add(At(0x10000 + 80 * ObjectSlots::kMostPairs), 0);
  EXPECT_EQ(slots.Chunks(), 2u);

  ObjectSlots many;
  constexpr uint32_t kMillion = 1000000;
  for (uint32_t i = 0; i < kMillion; ++i) ASSERT_TRUE(many.Add(At(0x55550000 + 80 * i), i));
  EXPECT_LT(many.Chunks() * ObjectSlots::kChunkPairs, 3 * size_t{kMillion});
  EXPECT_EQ(many.Find(At(0x55550000 + 80 * 123456)), 123456u);
  EXPECT_EQ(many.Find(At(0x55550000 + 80 * kMillion)), ObjectSlots::kNone);
}

}  // namespace
