// Reading back drawn shapes: handle squares and runs of pixels.
#pragma once
#include <string>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "tests/harness/DrawTarget.h"

// Whether an 8 x 8 handle square in the handle colour has its top left at
// (x, y), with no handle colour just outside two of its corners.
inline bool HandleSquareAt(const DrawTarget& t, Drawable d, int x, int y) {
  return t.Count(d, x, y, 8, 8, PixelTable[1]) == 64 && t.At(d, x - 1, y - 1) != PixelTable[1] &&
         t.At(d, x + 8, y + 8) != PixelTable[1];
}

inline int HandlePixels(const DrawTarget& t, Drawable d) { return t.CountAll(d, PixelTable[1]); }

// '#' for each pixel of the colour from (x, y) over n pixels to the right
// (or downwards), '.' for any other.
inline std::string PixelRun(const DrawTarget& t, Drawable d, int x, int y, int n,
                            unsigned long pixel, bool down = false) {
  std::string run;
  for (int i = 0; i < n; i++)
    run += t.At(d, down ? x : x + i, down ? y + i : y) == pixel ? '#' : '.';
  return run;
}

// The line width that the last drawing left in the pixmap's GC.
inline int PixmapLineWidth(const DrawTarget& t) {
  XGCValues values;
  XGetGCValues(t.display, DrawPixmapGC, GCLineWidth, &values);
  return values.line_width;
}
