/*
 * Helpers called by the ellipse classes: they fill or outline an already scaled box on every
 * target, place handles on the scaled edge midpoints, sum the focal distances that hit tests
 * compare with the major axis, and write the PostScript ellipse as a stretched circle.
 */
#include "objects/Ellipse.h"

#include <cmath>

#include "base/PaperGlobals.h"
#include "base/Zoom.h"
#include "objects/Handles.h"
#include "objects/Targets.h"

void DrawEllipse(const XBox& box, bool fill) {
  // The server fills next to nothing of an ellipse one pixel across, but a
  // filled ellipse must not vanish: such a sliver is filled as its box.
  const bool sliver = fill && (box.width <= 1 || box.height <= 1);
  ForEachTarget([&](Drawable target, GC gc) {
    if (sliver)
      XFillRectangle(DrawDisplay, target, gc, box.x, box.y, box.width, box.height);
    else if (fill)
      XFillArc(DrawDisplay, target, gc, box.x, box.y, box.width, box.height, 0, kFullCircle);
    else
      XDrawArc(DrawDisplay, target, gc, box.x, box.y, box.width, box.height, 0, kFullCircle);
  });
}

void DrawEllipseHandles(const DrawObject& o, float zoom) {
  if (o.selection != 1) return;
  long long sx = ZoomValue(o.x, zoom), sy = ZoomValue(o.y, zoom);
  long long sw = ZoomValue(o.width, zoom), sh = ZoomValue(o.height, zoom);
  // Computed in long long so that adding sw / 2 to sx cannot overflow. With x 0 and width 10 at
  // zoom 1, the top and bottom handles sit at x = 5.
  const HandleCentre midpoints[4] = {
      {sx, sy + sh / 2}, {sx + sw / 2, sy}, {sx + sw / 2, sy + sh}, {sx + sw, sy + sh / 2}};
  // false leaves the line width the object set in the GCs.
  FillHandles(midpoints, 4, false);
}

double FocalDistanceSum(const DrawObject& o, double c, int px, int py, double* a) {
  const double x = o.x, y = o.y, w = o.width, h = o.height;
  const double cx = x + w / 2, cy = y + h / 2;
  double f1x = cx, f1y = cy, f2x = cx, f2y = cy;
  // The foci lie on the longer axis, c either side of the centre. a is that axis's full length,
  // which the distance sum equals on the edge. For width 10, height 6 and c 4, the foci are at the
  // centre ±4 along x and a is 10.
  if (o.width < o.height) {  // major axis vertical
    *a = h;
    f1y -= c;
    f2y += c;
  } else {
    *a = w;
    f1x -= c;
    f2x += c;
  }
  const double d1x = px - f1x, d1y = py - f1y, d2x = px - f2x, d2y = py - f2y;
  return std::sqrt(d1x * d1x + d1y * d1y) + std::sqrt(d2x * d2x + d2y * d2y);
}

void WritePostScriptEllipse(FILE* out, const DrawObject& o, int fcolor, const char* head,
                            const char* paint) {
  long long cx = static_cast<long long>(o.x) + o.width / 2;
  // PostScript's y grows upward, so the centre is measured down from the paper's height.
  long long cy = static_cast<long long>(PaperHeight) - o.y - o.height / 2;
  int r = o.height / 2;
  float sx = static_cast<float>(o.width) / static_cast<float>(o.height);
  float sy = static_cast<float>(o.height) / static_cast<float>(o.width);
  // The stroke comes after the stretch is undone and the origin moved back, so an outline's width
  // is not stretched with the ellipse.
  std::fprintf(out,
               "newpath c%d %s%lld %lld translate %f 1 scale 0 0 %d 0 360 arc %f 1 scale %s%lld "
               "%lld translate stroke\n",
               fcolor, head, cx, cy, sx, r, sy, paint, -cx, -cy);
}
