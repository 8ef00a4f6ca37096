#include "objects/DrawObject.h"

#include "objects/DrawContext.h"
#include "objects/Zoom.h"
#include "receiver/Palette.h"

namespace {
constexpr int kBBoxMargin = 5;
constexpr int kHandleSize = 8;

void FillHandles(Drawable target, GC gc, int sx, int sy, int sw, int sh) {
  XGCValues values;
  values.function = GXcopy;
  values.foreground = PixelTable[1];
  values.line_width = 1;
  XChangeGC(DrawDisplay, gc, GCFunction | GCForeground | GCLineWidth, &values);
  const int half = kHandleSize / 2;
  XFillRectangle(DrawDisplay, target, gc, sx - half, sy - half, kHandleSize, kHandleSize);
  XFillRectangle(DrawDisplay, target, gc, sx + sw - half, sy - half, kHandleSize, kHandleSize);
  XFillRectangle(DrawDisplay, target, gc, sx - half, sy + sh - half, kHandleSize, kHandleSize);
  XFillRectangle(DrawDisplay, target, gc, sx + sw - half, sy + sh - half, kHandleSize, kHandleSize);
}
}  // namespace

void DrawObject::DrawHandles(float zoom) {
  if (selection != 1) return;
  int sx = ZoomValue(x, zoom), sy = ZoomValue(y, zoom);
  int sw = ZoomValue(width, zoom), sh = ZoomValue(height, zoom);
  if (DrawWindow) FillHandles(DrawWindow, DrawWindowGC, sx, sy, sw, sh);
  if (DrawPixmap) FillHandles(DrawPixmap, DrawPixmapGC, sx, sy, sw, sh);
}

void DrawObject::Move(int dx, int dy) {
  x += dx;
  y += dy;
}

void DrawObject::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  if (width < 0) {
    *x1 = x + width - kBBoxMargin;
    *x2 = x + kBBoxMargin;
  } else {
    *x1 = x - kBBoxMargin;
    *x2 = x + width + kBBoxMargin;
  }
  if (height < 0) {
    *y1 = y + height - kBBoxMargin;
    *y2 = y + kBBoxMargin;
  } else {
    *y1 = y - kBBoxMargin;
    *y2 = y + height + kBBoxMargin;
  }
  if (*x1 < 0) *x1 = 0;
  if (*y1 < 0) *y1 = 0;
}

void DrawObject::GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) {
  *sx = ZoomValue(x, zoom);
  *sy = ZoomValue(y, zoom);
  *sw = ZoomValue(width, zoom);
  *sh = ZoomValue(height, zoom);
}

int DrawObject::Contains(int px, int py) {
  int x1, y1, x2, y2;
  GetBBox(&x1, &y1, &x2, &y2);
  return x1 <= px && px <= x2 && y1 <= py && py <= y2;
}
