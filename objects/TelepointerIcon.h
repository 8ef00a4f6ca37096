// The telepointer's 32 x 32 picture: an arrow pointing to the upper right,
// red with a white outline, hot spot at column 30, row 1.
#pragma once
#include <array>

constexpr int kPointerSize = 32;
constexpr int kPointerHotX = 30;
constexpr int kPointerHotY = 1;

// One palette index per pixel, column by column from the right-hand column,
// each column from the bottom row up: entry i * 32 + j is the pixel at
// column 31 - i, row 31 - j.
extern const std::array<unsigned char, kPointerSize * kPointerSize> TelepointerIcon;
// The same area as an X bitmap (rows top first, each padded to whole
// bytes, least significant bit leftmost): 1 where the icon is not 0.
constexpr int kPointerMaskStride = (kPointerSize + 7) / 8;
extern const std::array<unsigned char, kPointerMaskStride * kPointerSize> TelepointerMaskBits;
