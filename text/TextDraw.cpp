#include "text/TextDraw.h"

#include <algorithm>
#include <climits>

#include "objects/Targets.h"

bool HasDrawTarget() { return DrawDisplay && (DrawWindow || DrawPixmap); }

void DrawTextLine(long long x, long long y, const char* chars, size_t length) {
  constexpr long long kMin = -32768, kMax = 32767;
  if (length == 0 || x < kMin || x > kMax || y < kMin || y > kMax) return;
  int count = static_cast<int>(std::min<size_t>(length, INT_MAX));
  ForEachTarget([&](Drawable target, GC gc) {
    XDrawString(DrawDisplay, target, gc, static_cast<int>(x), static_cast<int>(y), chars, count);
  });
}
