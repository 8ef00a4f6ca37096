// Values of received data units made safe for the model: page fractions to
// pixels, and the indices and widths that reach the palette, the dash table
// and every later redraw. A sender cannot be trusted to stay in range.
#pragma once
#include <cmath>

#include "base/Palette.h"

constexpr float kFractionWidth = 1280.0f;
constexpr float kFractionHeight = 1024.0f;
constexpr int kLineStyles = 6;
constexpr int kMaxLineWidth = 1000;
constexpr int kDefaultBackground = 7;

// fraction x extent in single precision, truncated toward zero; a non-finite
// fraction gives 0 and the result stays within the 16-bit range X draws.
inline int FractionToPixels(float fraction, float extent) {
  if (!std::isfinite(fraction)) return 0;
  float v = fraction * extent;
  if (v >= 32767.0f) return 32767;
  if (v <= -32768.0f) return -32768;
  return static_cast<int>(v);
}
inline int FractionX(float fraction) { return FractionToPixels(fraction, kFractionWidth); }
inline int FractionY(float fraction) { return FractionToPixels(fraction, kFractionHeight); }

inline int SafeColour(int index) { return index >= 0 && index < kPaletteSize ? index : 0; }
inline int SafeBackground(int index) {
  return index >= 0 && index < kPaletteSize ? index : kDefaultBackground;
}
inline int SafeLineStyle(int style) { return style >= 0 && style < kLineStyles ? style : 0; }
inline int SafeLineWidth(int width) {
  return width < 0 ? 0 : width > kMaxLineWidth ? kMaxLineWidth : width;
}
