// The box of one X rectangle, arc or image request. X takes unsigned sizes
// and 16-bit coordinates: a negative extent is turned round, and the box is
// cut to the coordinate range so that a far-off box never wraps onto the
// page (only parts that no window can show are cut).
#pragma once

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
