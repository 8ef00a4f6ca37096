#include "text/InkBounds.h"

#include <algorithm>

#include "objects/DrawContext.h"
#include "text/FontCache.h"
#include "text/TextBlock.h"

void InkBounds::Add(long long ax1, long long ay1, long long ax2, long long ay2) {
  if (ax2 <= ax1 || ay2 <= ay1) return;
  if (Empty()) {
    *this = InkBounds{ax1, ay1, ax2, ay2};
    return;
  }
  x1 = std::min(x1, ax1);
  y1 = std::min(y1, ay1);
  x2 = std::max(x2, ax2);
  y2 = std::max(y2, ay2);
}

void InkBounds::AddBox(const XBox& box) {
  Add(box.x, box.y, static_cast<long long>(box.x) + box.width,
      static_cast<long long>(box.y) + box.height);
}

bool InkBounds::AddLine(XFontStruct* font, long long x, long long baseline, const char* chars,
                      size_t n) {
  if (!font) return false;
  if (n == 0) return true;  // nothing is drawn
  // Every pen position lies between the origin and the line's width only
  // while no character has a negative advance.
  if (font->min_bounds.width < 0) return false;
  const long long width = TextLineWidth(font, chars, n);
  // A glyph reaches its lbearing before its origin and its rbearing past it.
  Add(x + std::min<long long>(0, font->min_bounds.lbearing), baseline - font->max_bounds.ascent,
      x + width + std::max<long long>(0, font->max_bounds.rbearing),
      baseline + font->max_bounds.descent);
  return true;
}

XFontStruct* DrawnFontInfo(const char* name, float size) {
  if (!DrawDisplay || !name) return nullptr;
  const Font font = LoadFont(DrawDisplay, name, size);
  if (!font || LookupFontCache(name, size) != static_cast<long>(font)) return nullptr;
  return CachedFontInfo(font);
}
