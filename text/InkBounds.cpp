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

namespace {

bool Nonexistent(const XCharStruct& cs) {
  return cs.width == 0 && cs.lbearing == 0 && cs.rbearing == 0 && cs.ascent == 0 &&
         cs.descent == 0;
}

// The metrics that Xlib measures a byte of an 8-bit string by: the font's
// character, else its default character, else none (the byte draws nothing).
const XCharStruct* ByteMetrics(const XFontStruct* font, unsigned c) {
  auto lookup = [font](unsigned at) -> const XCharStruct* {
    if (font->min_byte1 != 0 || font->max_byte1 != 0) return nullptr;
    if (at < font->min_char_or_byte2 || at > font->max_char_or_byte2) return nullptr;
    const XCharStruct* cs =
        font->per_char ? &font->per_char[at - font->min_char_or_byte2] : &font->min_bounds;
    return Nonexistent(*cs) ? nullptr : cs;
  };
  const XCharStruct* cs = lookup(c);
  return cs ? cs : lookup(font->default_char);
}

}  // namespace

bool InkBounds::AddLine(XFontStruct* font, long long x, long long baseline, const char* chars,
                      size_t n) {
  if (!font) return false;
  if (n == 0) return true;  // nothing is drawn
  // Every pen position lies between the origin and the line's width only
  // while no character has a negative advance.
  if (font->min_bounds.width < 0) return false;
  // Two-byte fonts are measured by their bounds.
  if (font->min_byte1 != 0 || font->max_byte1 != 0) {
    const long long width = TextLineWidth(font, chars, n);
    Add(x + std::min<long long>(0, font->min_bounds.lbearing), baseline - font->max_bounds.ascent,
        x + width + std::max<long long>(0, font->max_bounds.rbearing),
        baseline + font->max_bounds.descent);
    return true;
  }
  // The glyphs' own bearings, ascents and descents: a server font inks
  // nothing outside them.
  long long pen = x;
  for (size_t i = 0; i < n; ++i) {
    const XCharStruct* cs = ByteMetrics(font, static_cast<unsigned char>(chars[i]));
    if (!cs) continue;
    Add(pen + cs->lbearing, baseline - cs->ascent, pen + cs->rbearing, baseline + cs->descent);
    pen += cs->width;
  }
  return true;
}

XFontStruct* DrawnFontInfo(const char* name, float size) {
  if (!DrawDisplay || !name) return nullptr;
  const Font font = LoadFont(DrawDisplay, name, size);
  if (!font || LookupFontCache(name, size) != static_cast<long>(font)) return nullptr;
  return CachedFontInfo(font);
}
