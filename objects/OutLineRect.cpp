/*
 * The outline of an axis-aligned rectangle. It is cloned, saved as an element, printed as a closed
 * PostScript path, encoded as an outline box, drawn at a zoom and hit-tested along its four edges.
 * A box with a zero side is neither saved, printed nor drawn, but it is still written as a
 * template.
 */
#include "objects/OutLineRect.h"

#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "base/Zoom.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/PostScriptDash.h"

namespace {
}

OutLineRect* OutLineRect::Clone() {
  return new OutLineRect(x, y, width, height, fcolor, linewidth, linestyle, number);
}

void OutLineRect::Write(FILE* out) {
  if (width == 0 || height == 0) return;
  WriteOutlineElement(out, "OUTLINERECT", *this);
}

void OutLineRect::WriteTemplate(FILE* out) { WriteOutlineElement(out, "OUTLINERECT", *this); }

void OutLineRect::WritePostScript(FILE* out) {
  if (width == 0 || height == 0) return;
  WritePostScriptDash(out, linestyle);
  // Solid outlines print with round caps and joins, dashed ones with butt caps.
  const char* caps = linestyle == 0 ? "1 setlinecap 1 setlinejoin" : "0 setlinecap";
  // Widened so that negating the height cannot overflow int.
  long long h = height;
  // The path starts at (x, PaperHeight - y), goes down by the height, right by the width, then up
  // again. With x 10, y 20, a 30 x 40 box and a paper height of 800, the corners are (10, 780),
  // (10, 740), (40, 740) and (40, 780).
  std::fprintf(out,
               "newpath %d %lld moveto c%d %s %d setlinewidth 0 %lld rlineto %d 0 rlineto 0 %d "
               "rlineto closepath stroke\n",
               x, static_cast<long long>(PaperHeight) - y, fcolor, caps, linewidth, -h, width,
               height);
}

MessageRecord* OutLineRect::Encode(int page, int* length) {
  return EncodeOutlineBox(*this, TYPE_OUTLINE_RECT, page, length);
}

void OutLineRect::Draw(float zoom, int dx, int dy) {
  if (width == 0 || height == 0) return;
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  SetLineAttr(ZoomLineWidth(linewidth, zoom), 1, linestyle);
  int sx, sy, sw, sh;
  GetScaledRect(zoom, &sx, &sy, &sw, &sh);
  // The zoomed box, shifted by the view offset.
  DrawRectangle(ShiftedBox(sx, sy, sw, sh, dx, dy), false);
}

void OutLineRect::DrawShape(int dx, int dy, float zoom) {
  DrawRectangle(ShapeBox(*this, dx, dy, zoom), false);
}

StateRecord* OutLineRect::SwapState(StateRecord* state) { return SwapOutlineState(*this, state); }

// Near one of the four edges of the box as stored (not normalised).
int OutLineRect::Contains(int px, int py) {
  // The sums below are in long long, so right + r and bottom + r cannot overflow int.
  const long long r = kHitMargin;
  long long left = x, top = y, right = left + width, bottom = top + height;
  // Horizontal edges: for a box at 10, 20 sized 30 x 40, y within r of 20 or of 60, anywhere from
  // x 10 - r to 40 + r.
  if (left - r <= px && px <= right + r) {
    if ((top - r <= py && py <= top + r) || (bottom - r <= py && py <= bottom + r)) return 1;
  }
  // Vertical edges: x within r of either side, over the height widened by r.
  if (top - r <= py && py <= bottom + r) {
    if ((left - r <= px && px <= left + r) || (right - r <= px && px <= right + r)) return 1;
  }
  return 0;
}
