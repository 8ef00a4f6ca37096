#include "objects/FilledPoly.h"

#include <vector>

#include "base/Palette.h"
#include "base/Zoom.h"
#include "objects/DrawContext.h"
#include "objects/PolygonFill.h"
#include "objects/Segment.h"
#include "objects/Targets.h"

FilledPoly* FilledPoly::Clone() {
  return new FilledPoly(x, y, width, height, fcolor, CopyPoints(), count, number);
}

void FilledPoly::Draw(float zoom, int dx, int dy) {
  SetDrawColour(PalettePixel(fcolor));
  SetLineAttr(linewidth, 0, 0);
  SetDrawFunction(GXcopy);
  ForEachTarget([](Drawable, GC gc) { XSetFillRule(DrawDisplay, gc, EvenOddRule); });
  const int n = PointCount();
  if (n == 0) return;
  std::vector<LongPoint> scaled(n);
  for (int i = 0; i < n; i++)
    scaled[i] = {ZoomShifted(points[i].x, zoom, dx), ZoomShifted(points[i].y, zoom, dy)};
  std::vector<XPoint> polygon = XPolygon(scaled);
  if (polygon.empty()) return;
  ForEachTarget([&](Drawable target, GC gc) { FillEvenOddPolygon(target, gc, polygon); });
}

void FilledPoly::DrawShape(int dx, int dy, float zoom) { DrawSegments(zoom, dx, dy, true); }

StateRecord* FilledPoly::SwapState(StateRecord* state) { return SwapPointState(state, false); }

int FilledPoly::Contains(int px, int py) {
  if (px == 0 && py == 0) return 0;
  if (!DrawObject::Contains(px, py)) return 0;  // the padded box, through GetBBox
  const double qx = px, qy = py;
  const int n = PointCount();
  int crossed = 0;
  for (int i = 0; i < n; i++) {
    const XPoint& a = points[i];
    const XPoint& b = points[i + 1 < n ? i + 1 : 0];  // the last edge closes the polygon
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    const bool degenerate = ax == bx && ay == by;
    const double den = (by - ay) * qx - (bx - ax) * qy;
    // An edge parallel to the way from the origin ends the test.
    if (den == 0.0 && !degenerate) return 0;
    if (degenerate) continue;
    const double t = (qy * ax - qx * ay) / den;
    // Where the crossing lies on the way from the origin (1 at the point);
    // measured along y when the way is vertical, so that nothing divides by 0.
    const double s = qx != 0.0 ? (ax + (bx - ax) * t) / qx : (ay + (by - ay) * t) / qy;
    if (t >= 0.0 && t <= 1.0 && s <= 1.0) crossed++;
  }
  return crossed % 2;
}

void FilledPoly::Write(FILE* out) { WriteElement(out, "FILLEDPOLY", false); }

void FilledPoly::WritePostScript(FILE* out) {
  if (PointCount() == 0) return;
  std::fputs("[] 0 setdash\n", out);
  WritePostScriptPath(out, "1 setlinecap 1 setlinejoin", "closepath eofill\n");
}

MessageRecord* FilledPoly::Encode(int page, int* length) {
  return EncodePoints(TYPE_FILLED_POLY, 60, 0, fcolor, page, length);
}
