// The box of one X rectangle, arc or image request. X takes unsigned sizes
// and 16-bit coordinates: a negative extent is turned round, and the box is
// cut to the coordinate range so that a far-off box never wraps onto the
// page (only parts that no window can show are cut).
#pragma once

// A coordinate held to X's 16-bit range.
inline int XCoord(long long v) {
  return v < -32768 ? -32768 : v > 32767 ? 32767 : static_cast<int>(v);
}

// A width or height, or a line width, held to X's unsigned 16-bit range;
// X would read a negative one as a huge one.
inline int XExtent(long long v) { return v < 0 ? 0 : v > 65535 ? 65535 : static_cast<int>(v); }

struct XBox {
  int x, y;
  unsigned int width, height;
};

inline void NormalSpan(long long pos, long long size, int* out_pos, unsigned int* out_size) {
  constexpr long long kMin = -32768, kMax = 32767;
  if (size < 0) {
    pos += size;
    size = -size;
  }
  long long end = pos + size;
  if (pos < kMin) pos = kMin;
  if (end > kMax) end = kMax;
  if (end < pos) end = pos;
  *out_pos = static_cast<int>(pos > kMax ? kMax : pos);
  *out_size = static_cast<unsigned int>(end - pos);
}

inline XBox NormalBox(long long x, long long y, long long width, long long height) {
  XBox box;
  NormalSpan(x, width, &box.x, &box.width);
  NormalSpan(y, height, &box.y, &box.height);
  return box;
}
