#include "text/TextBlock.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/Zoom.h"

int TextBlockWidth(XFontStruct* info, const char* text) {
  if (!info || !text) return 0;
  int widest = 0;
  ForEachTextLine(text, std::strlen(text), [&](int, const char* line, size_t n) {
    int chunk = static_cast<int>(std::min<size_t>(n, INT_MAX));
    widest = std::max(widest, XTextWidth(info, line, chunk));
  });
  return widest;
}

int TextBlockHeight(int lineHeight, const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  long long lines = text ? std::count(text, text + length, '\n') : 0;
  if (length == 0 || text[length - 1] != '\n') lines++;
  return SaturateInt(lines * lineHeight);
}
