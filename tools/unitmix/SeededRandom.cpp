/*
 * Next adds a fixed step to state_ and mixes the sum; Between and Real turn that output into
 * ranges by modulo and by its top 24 bits.
 */
#include "tools/unitmix/SeededRandom.h"

uint64_t SeededRandom::Next() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

int32_t SeededRandom::Between(int32_t low, int32_t high) {
  if (high <= low) return low;
  // For example Between(-2, 9) has span 12 and returns -2 + Next() % 12; the 64-bit span covers
  // the full int32 range.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low) + 1;
  return static_cast<int32_t>(low + static_cast<int64_t>(Next() % span));
}

float SeededRandom::Real(float low, float high) {
  // 24 bits: every value is exact in a float, so no rounding differs.
  float unit = static_cast<float>(Next() >> 40) / 16777216.0f;
  return low + (high - low) * unit;
}
