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

constexpr unsigned char ColourAt(int column, int row) {
  char c = kPicture[row][column];
  return c == '#' ? 1 : c == 'o' ? 7 : 0;
}

constexpr std::array<unsigned char, kPointerSize * kPointerSize> BuildIcon() {
  std::array<unsigned char, kPointerSize * kPointerSize> icon{};
  for (int i = 0; i < kPointerSize; i++)
    for (int j = 0; j < kPointerSize; j++)
      icon[i * kPointerSize + j] = ColourAt(kPointerSize - 1 - i, kPointerSize - 1 - j);
  return icon;
}

constexpr std::array<unsigned char, kPointerSize * kPointerSize / 8> BuildMask() {
  std::array<unsigned char, kPointerSize * kPointerSize / 8> mask{};
  for (int row = 0; row < kPointerSize; row++)
    for (int column = 0; column < kPointerSize; column++)
      if (ColourAt(column, row))
        mask[row * 4 + column / 8] = static_cast<unsigned char>(mask[row * 4 + column / 8] |
                                                                (1u << (column % 8)));
  return mask;
}

}  // namespace

const std::array<unsigned char, kPointerSize * kPointerSize> TelepointerIcon = BuildIcon();
const std::array<unsigned char, kPointerSize * kPointerSize / 8> TelepointerMaskBits = BuildMask();
