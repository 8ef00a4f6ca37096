// Font sizes of texts, characters and formulas that can be drawn, written
// and read back: a document file holds finite numbers only.
#pragma once
#include <cmath>

// The size of a text or character whose element names none, and of one
// whose size cannot be used.
constexpr float kDefaultFontSize = 10.0f;

// A size from a data unit: one that is not finite or not above 0 becomes the
// default.
inline float UsableFontSize(float size) {
  return std::isfinite(size) && size > 0.0f ? size : kDefaultFontSize;
}

// A size as a file holds it: NaN or an infinity would be written as "nan" or
// "inf", which reads back as 0, so the default is written instead.
inline float WritableFontSize(float size) {
  return std::isfinite(size) ? size : kDefaultFontSize;
}

// The size that SwapState takes from a record: raised to 10 at least, and
// one that a file cannot hold becomes the default.
inline float SwappedFontSize(float size) {
  return WritableFontSize(size < kDefaultFontSize ? kDefaultFontSize : size);
}
