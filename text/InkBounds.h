// The area that drawing text can mark, gathered from the glyphs' metrics:
// the box around their ink.
#pragma once
#include <X11/Xlib.h>

#include <cstddef>

#include "base/XBox.h"

struct InkBounds {
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // half open: x1 <= x < x2

  bool Empty() const { return x2 <= x1 || y2 <= y1; }
  // A filled box as X draws it.
  void AddBox(const XBox& box);
  // A line drawn in the font with its origin at (x, baseline). False when
  // the font's bounds cannot bound it (a character that moves back).
  bool AddLine(XFontStruct* font, long long x, long long baseline, const char* chars, size_t n);

 private:
  void Add(long long ax1, long long ay1, long long ax2, long long ay2);
};

// The information of the font that LoadFont gives for the name and size,
// as drawing asks for it; null when it has no font, or only one of another
// size (a full cache), whose bounds may differ by the next drawing.
XFontStruct* DrawnFontInfo(const char* name, float size);
