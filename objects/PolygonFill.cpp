#include "objects/PolygonFill.h"

#include <X11/Xproto.h>

#include <algorithm>

#include "objects/DrawContext.h"

namespace {

void FillRequest(Drawable target, GC gc, const std::vector<XPoint>& points) {
  // Xlib takes a non-const array, but only reads it.
  XFillPolygon(DrawDisplay, target, gc, const_cast<XPoint*>(points.data()),
               static_cast<int>(points.size()), Complex, CoordModeOrigin);
}

// The fan of parts (v0, vs .. ve), each part starting where the one before
// ended, adds up to the polygon: the edges between parts cancel. The parity
// of a pixel in the polygon is therefore the sum of its parities in the
// parts, which XOR into a mask; X's rule for pixels on an edge lets each
// pixel of a shared edge fall to exactly one side.
Pixmap ParityMask(Drawable target, const std::vector<XPoint>& polygon, size_t most,
                  unsigned width, unsigned height) {
  Pixmap mask = XCreatePixmap(DrawDisplay, target, width, height, 1);
  XGCValues values;
  values.function = GXclear;
  GC gc = XCreateGC(DrawDisplay, mask, GCFunction, &values);
  XFillRectangle(DrawDisplay, mask, gc, 0, 0, width, height);
  values.function = GXxor;
  values.foreground = 1;
  values.fill_rule = EvenOddRule;
  XChangeGC(DrawDisplay, gc, GCFunction | GCForeground | GCFillRule, &values);
  std::vector<XPoint> part;
  part.reserve(most);
  const size_t last = polygon.size() - 1;
  for (size_t start = 1; start < last;) {
    const size_t end = std::min(last, start + most - 2);
    part.assign(1, polygon[0]);
    part.insert(part.end(), polygon.begin() + static_cast<long>(start),
                polygon.begin() + static_cast<long>(end) + 1);
    FillRequest(mask, gc, part);
    start = end;
  }
  XFreeGC(DrawDisplay, gc);
  return mask;
}

}  // namespace

size_t PolygonPointLimit(Display* display) {
  constexpr long kHeader = sz_xFillPolyReq / 4;
  const long big = XExtendedMaxRequestSize(display);
  // A big request spends one more word on its length.
  const long words = big > 0 ? big - kHeader - 1 : XMaxRequestSize(display) - kHeader;
  return static_cast<size_t>(std::max(3L, words));
}

void FillEvenOddPolygon(Drawable target, GC gc, const std::vector<XPoint>& polygon) {
  FillEvenOddPolygon(target, gc, polygon, PolygonPointLimit(DrawDisplay));
}

void FillEvenOddPolygon(Drawable target, GC gc, const std::vector<XPoint>& polygon, size_t most) {
  if (polygon.empty()) return;
  most = std::max<size_t>(most, 3);
  if (polygon.size() <= most) {
    FillRequest(target, gc, polygon);
    return;
  }
  Window root;
  int x, y;
  unsigned width = 0, height = 0, border, depth;
  if (!XGetGeometry(DrawDisplay, target, &root, &x, &y, &width, &height, &border, &depth) ||
      width == 0 || height == 0)
    return;
  Pixmap mask = ParityMask(target, polygon, most, width, height);
  // The mask as a stipple rather than a clip mask, so that a clip that the
  // GC holds (a partial redraw's) still applies.
  const unsigned long kept = GCFillStyle | GCTileStipXOrigin | GCTileStipYOrigin;
  XGCValues saved;
  XGetGCValues(DrawDisplay, gc, kept, &saved);
  XGCValues stipple;
  stipple.fill_style = FillStippled;
  stipple.stipple = mask;
  stipple.ts_x_origin = 0;
  stipple.ts_y_origin = 0;
  XChangeGC(DrawDisplay, gc, kept | GCStipple, &stipple);
  XFillRectangle(DrawDisplay, target, gc, 0, 0, width, height);
  XChangeGC(DrawDisplay, gc, kept, &saved);
  XFreePixmap(DrawDisplay, mask);
}
