/*
 * Turns the picture into the icon and mask arrays at compile time. ColourAt maps each character to
 * a palette index. BuildIcon orders those indices column by column from the bottom-right corner,
 * and BuildMask sets one bit for each pixel that is not transparent. The static_asserts reject a
 * picture of the wrong size and a hot spot on a transparent pixel.
 */
#include "objects/TelepointerIcon.h"

namespace {

// The picture row by row, top first: '.' transparent (0), '#' red (1),
// 'o' white (7).
constexpr const char* kPicture[kPointerSize] = {
    ".............................ooo",
    "............................o##o",
    "..........................oo###o",
    "........................oo####o.",
    "......................oo#####o..",
    "....................oo#######o..",
    "..................oo########o...",
    "................oo##########o...",
    "..............oo###########o....",
    "............oo#############o....",
    "..........oo##############o.....",
    "........oo################o.....",
    "......oo#################o......",
    "....oo###################o......",
    "....oo##################o.......",
    "......o#################o.......",
    ".......o###############o........",
    "........o##############o........",
    ".........o############o.........",
    "........oo############o.........",
    ".......oo############o..........",
    "......oo#############o..........",
    ".....oo#####oo######o...........",
    "....oo#####oo.o#####o...........",
    "...oo#####oo...o###o............",
    "..oo#####oo.....o##o............",
    ".oo#####oo.......oo.............",
    "oo#####oo........oo.............",
    "o#####oo........................",
    "o####oo.........................",
    ".o##oo..........................",
    "..ooo...........................",
};

// Every row as long as the icon is wide: a size that the picture does not
// fit does not compile.
constexpr bool PictureFitsTheSize() {
  // A row of any length other than kPointerSize fails the static_assert, before ColourAt could
  // read a short row past its end.
  for (const char* row : kPicture) {
    int length = 0;
    while (row[length] != '\0') length++;
    if (length != kPointerSize) return false;
  }
  return true;
}
static_assert(PictureFitsTheSize(), "the picture must be kPointerSize x kPointerSize");

constexpr unsigned char ColourAt(int column, int row) {
  char c = kPicture[row][column];
  // Any other character, '.' included, gives transparent index 0.
  return c == '#' ? 1 : c == 'o' ? 7 : 0;
}

constexpr std::array<unsigned char, kPointerSize * kPointerSize> BuildIcon() {
  std::array<unsigned char, kPointerSize * kPointerSize> icon{};
  for (int i = 0; i < kPointerSize; i++)
    for (int j = 0; j < kPointerSize; j++)
      icon[i * kPointerSize + j] = ColourAt(kPointerSize - 1 - i, kPointerSize - 1 - j);
  return icon;
}

constexpr std::array<unsigned char, kPointerMaskStride * kPointerSize> BuildMask() {
  std::array<unsigned char, kPointerMaskStride * kPointerSize> mask{};
  for (int row = 0; row < kPointerSize; row++)
    for (int column = 0; column < kPointerSize; column++)
      if (ColourAt(column, row)) {
        // Each row takes kPointerMaskStride bytes, and bits count from the least significant. The
        // hot spot at column 30, row 1 sets bit 6 of byte 7.
        unsigned char& bits = mask[row * kPointerMaskStride + column / 8];
        bits = static_cast<unsigned char>(bits | (1u << (column % 8)));
      }
  return mask;
}

// The hot spot must be a pixel that the mask lets through.
static_assert(ColourAt(kPointerHotX, kPointerHotY) != 0, "the hot spot must be on the arrow");

}  // namespace

// constexpr: both are built by the compiler, never before main.
constexpr std::array<unsigned char, kPointerSize * kPointerSize> TelepointerIcon = BuildIcon();
constexpr std::array<unsigned char, kPointerMaskStride * kPointerSize> TelepointerMaskBits =
    BuildMask();
