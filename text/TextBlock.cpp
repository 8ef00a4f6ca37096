/*
 * Measures text in an X font. A line's width is summed piece by piece in 64 bits, a block's width
 * is its widest line, and its height comes from counting line feeds.
 */
#include "text/TextBlock.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/Zoom.h"

namespace {
// A character is at most 32768 pixels wide either way, so this many of
// them stay inside an int.
constexpr size_t kMeasuredPiece = INT_MAX / 32768;
}  // namespace

long long TextLineWidth(XFontStruct* info, const char* chars, size_t n) {
  if (!info) return 0;
  long long width = 0;
  // The pieces are kMeasuredPiece (65535) characters long, so 70000 characters are measured as
  // 65535 and then 4465; n = 0 gives 0.
  for (size_t done = 0; done < n; done += kMeasuredPiece) {
    const size_t piece = std::min(n - done, kMeasuredPiece);
    width += XTextWidth(info, chars + done, static_cast<int>(piece));
  }
  return width;
}

int TextBlockWidth(XFontStruct* info, const char* text) {
  if (!info || !text) return 0;
  long long widest = 0;
  ForEachTextLine(text, std::strlen(text), [&](int, const char* line, size_t n) {
    widest = std::max(widest, TextLineWidth(info, line, n));
  });
  return SaturateInt(widest);
}

int TextBlockHeight(int lineHeight, const char* text) {
  size_t length = text ? std::strlen(text) : 0;
  long long lines = text ? std::count(text, text + length, '\n') : 0;
  // Example: "a\nb" is two lines, "a\n" is one, and an empty or null text is one.
  if (length == 0 || text[length - 1] != '\n') lines++;
  return SaturateInt(lines * lineHeight);
}
