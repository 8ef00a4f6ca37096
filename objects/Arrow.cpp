/*
 * Gives the arrow its own element text, drawing, PostScript and bounding box, and reuses the Line
 * base for everything else. Both Draw and WritePostScript stroke a shaft from the start point to
 * the end point and then take the head from ArrowHead with the end point as its tip. Draw takes
 * the ends and the head width from HeadedEnds; PostScript takes the unzoomed ends and uses the
 * line width as the head width.
 */
#include "objects/Arrow.h"

#include "base/Palette.h"
#include "base/Zoom.h"
#include "objects/DrawContext.h"
#include "objects/Targets.h"

namespace {
}

Arrow* Arrow::Clone() {
  // The copy keeps the same number as the original.
  return new Arrow(x, y, width, height, ori, fcolor, linewidth, linestyle, direction, number);
}

void Arrow::Write(FILE* out) {
  std::fprintf(out,
               "<ARROW x=%d y=%d width=%d height=%d fcolor=%d linewidth=%d linestyle=%d ori=%d "
               "direction=%d></ARROW>\n",
               x, y, width, height, fcolor, linewidth, linestyle, ori, direction);
}

void Arrow::WriteTemplate(FILE* out) { Write(out); }

void Arrow::Draw(float zoom, int dx, int dy) {
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  HeadPoint start, end;
  int w;
  // When HeadedEnds gives no ends, nothing is drawn, but the colour and draw function have already
  // been set.
  if (!HeadedEnds(zoom, dx, dy, &start, &end, &w)) return;
  const ArrowHeadShape head = ArrowHead(start, end, w);
  const Segment shaft = {start.x, start.y, end.x, end.y};
  ForEachTarget([&](Drawable target, GC gc) {
    DrawSegmentOn(target, gc, shaft);
    DrawHeadOn(target, gc, head);
  });
}

void Arrow::WritePostScript(FILE* out) {
  std::fputs("[] 0 setdash\n", out);
  // A zero-sized arrow writes only the dash reset, with no stroke and no head.
  if (width == 0 && height == 0) return;
  HeadPoint start, end;
  Ends(x, y, width, height, &start, &end);
  WritePostScriptStroke(out, {start.x, start.y, end.x, end.y}, fcolor, linewidth);
  WritePostScriptHead(out, ArrowHead(start, end, linewidth), fcolor, linewidth);
}

void Arrow::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  // The sums are done in long long so that adding the width and the margin cannot overflow before
  // SaturateInt limits the result.
  const long long left = x, top = y, right = left + width, bottom = top + height;
  // With a negative width the right edge lies left of x, so the two edges change places: x=100
  // with width=-40 gives x1=60-margin and x2=100+margin.
  if (width < 0) {
    *x1 = SaturateInt(right - kHitMargin);
    *x2 = SaturateInt(left + kHitMargin);
  } else {
    *x1 = SaturateInt(left - kHitMargin);
    *x2 = SaturateInt(right + kHitMargin);
  }
  if (height < 0) {
    *y1 = SaturateInt(bottom - kHitMargin);
    *y2 = SaturateInt(top + kHitMargin);
  } else {
    const long long reach = static_cast<long long>(linewidth) + kHitMargin;
    *y1 = SaturateInt(top - reach);
    *y2 = SaturateInt(bottom + reach);
  }
  // The box is never allowed to start at a negative coordinate.
  if (*x1 < 0) *x1 = 0;
  if (*y1 < 0) *y1 = 0;
}
