// A small pseudo-random source whose sequence depends on the seed alone
// (splitmix64), the same on every machine and library: the standard
// distributions are not, so ranges are taken here by plain arithmetic.
#pragma once
#include <cstdint>

class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next();
  // A value from 0 to n - 1 (0 for n of 0).
  uint32_t Pick(uint32_t n) { return n ? static_cast<uint32_t>(Next() % n) : 0; }
  // A value from low to high, both included.
  int32_t Between(int32_t low, int32_t high);
  // True with a chance of percent in 100.
  bool Chance(uint32_t percent) { return Pick(100) < percent; }
  // A float from low to high.
  float Real(float low, float high);

 private:
  uint64_t state_;
};
