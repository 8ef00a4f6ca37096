// The zoom arithmetic shared by all drawing code: single precision,
// truncation toward zero, saturated at the int range so that no float to
// int conversion is undefined.
#pragma once
#include <climits>
#include <cmath>

inline int TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(v);
}

inline int TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// Sums of stored coordinates are formed in 64 bits and held to the int
// range, so that a box read from a file cannot overflow.
inline int SaturateInt(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// (int)(v x zoom) in single precision.
inline int ZoomValue(int v, float zoom) {
  return TruncToInt(static_cast<float>(v) * zoom);
}

// (int)(v x zoom + d) in single precision: the offset added before the
// truncation, as DrawShape and the point lists do.
inline int ZoomShifted(int v, float zoom, int d) {
  return TruncToInt(static_cast<float>(v) * zoom + static_cast<float>(d));
}

// A line width at zoom: at least 1.
inline int ZoomLineWidth(int linewidth, float zoom) {
  int w = ZoomValue(linewidth, zoom);
  return w < 1 ? 1 : w;
}
