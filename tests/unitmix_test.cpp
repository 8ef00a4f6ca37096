// The soak stream: the seed alone decides it, it reaches every kind and
// code, and it holds both units as the encoders write them and mutated ones.
#include "tools/unitmix/UnitMix.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/unitmix/SoakFiles.h"

namespace {

int Word(const UnitBytes& unit, size_t offset) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | unit[offset + i];
  return static_cast<int>(v);
}

// The kind and code as UnitMix::KindsAndCodes names them; -1 for the kinds
// and codes that mutations make.
int KindAndCode(const UnitBytes& unit) {
  int kind = Word(unit, 12), code = Word(unit, 24);
  bool coded = kind == 3 || kind == 12 || kind == 13 || kind == 23;
  if (kind < 0 || kind > 100 || (coded && (code < 0 || code > 999))) return -1;
  return kind * 1000 + (coded ? code : 0);
}

std::string Stream(uint64_t seed, int units, bool pointers = false) {
  UnitMix mix(seed, SoakFileNames());
  std::string all;
  for (int i = 0; i < units; ++i) {
    UnitBytes unit = pointers ? mix.Pointer() : mix.Next();
    all += std::to_string(unit.size()) + ":" + std::string(unit.begin(), unit.end());
  }
  return all;
}

TEST(UnitMix, TheSeedDecidesTheStream) {
  EXPECT_EQ(Stream(14, 3000), Stream(14, 3000));
  EXPECT_NE(Stream(14, 3000), Stream(15, 3000));
  EXPECT_EQ(Stream(7, 500, true), Stream(7, 500, true));
  // A fixed seed always gives these first units, on any machine: a change
  // of the generator shows here, and old soak runs no longer replay.
  uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a of the first 2000 units
  for (unsigned char byte : Stream(14, 2000)) hash = (hash ^ byte) * 0x100000001b3ULL;
  EXPECT_EQ(hash, 11808517544731629897ULL);
}

TEST(UnitMix, EveryKindAndCodeComesWholeAndMutated) {
  std::set<int> whole, seen;
  int cut_short = 0;
  UnitMix mix(14, SoakFileNames());
  for (int i = 0; i < 20000; ++i) {
    UnitBytes unit = mix.Next();
    if (unit.size() < 36) {
      ++cut_short;
      continue;
    }
    seen.insert(KindAndCode(unit));
  }
  for (int expected : UnitMix::KindsAndCodes())
    EXPECT_EQ(seen.count(expected), 1u)
        << "kind " << expected / 1000 << " code " << expected % 1000;
  // Mutations make kinds and codes that do not exist, and cut units short.
  EXPECT_EQ(seen.count(-1), 1u);
  EXPECT_GT(seen.size(), UnitMix::KindsAndCodes().size() + 1);
  EXPECT_GT(cut_short, 100);
}

}  // namespace
