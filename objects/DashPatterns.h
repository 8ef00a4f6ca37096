// The dash lists of line styles 1 to 5, in pixels on the screen and in
// points in PostScript; style 0 and any other style draw solid.
#pragma once

struct DashPattern {
  char dashes[4];
  int length;
};

constexpr int kDashedStyles = 5;
inline constexpr DashPattern DashPatterns[kDashedStyles] = {
    {{3, 1}, 2}, {{4, 4}, 2}, {{4, 7}, 2}, {{3, 4, 3, 1}, 4}, {{16, 4}, 2},
};

// The dash list of a style, or null when it draws solid.
constexpr const DashPattern* DashPatternOf(int linestyle) {
  return linestyle >= 1 && linestyle <= kDashedStyles ? &DashPatterns[linestyle - 1] : nullptr;
}
