/*
 * The common behaviour of drawable objects: square selection handles, the saturating move, the
 * padded bounding box with its hit test, and the plain scaled box. Contains tests against GetBBox,
 * so a subclass that overrides GetBBox also changes the default hit test.
 */
#include "objects/DrawObject.h"

#include "base/Palette.h"
#include "base/XBox.h"
#include "base/Zoom.h"
#include "objects/GroupMembership.h"
#include "objects/Handles.h"
#include "objects/Targets.h"

namespace {
constexpr int kHandleSize = 8;
}  // namespace

// Sets function, foreground and line width in each GC directly, so the setters' cache is dropped
// first. Each handle is an 8-pixel square centred on its point: a centre of (100, 50) gives a
// square from (96, 46).
void FillHandles(const HandleCentre* centres, int count, bool set_line_width) {
  ForgetDrawState();
  ForEachTarget([&](Drawable target, GC gc) {
    XGCValues values;
    values.function = GXcopy;
    values.foreground = PixelTable[1];
    values.line_width = 1;
    unsigned long mask = GCFunction | GCForeground | (set_line_width ? GCLineWidth : 0);
    XChangeGC(DrawDisplay, gc, mask, &values);
    const int half = kHandleSize / 2;
    for (int i = 0; i < count; i++) {
      XBox box = NormalBox(centres[i].x - half, centres[i].y - half, kHandleSize, kHandleSize);
      XFillRectangle(DrawDisplay, target, gc, box.x, box.y, box.width, box.height);
    }
  });
}

DrawObject::~DrawObject() {
  StackPosition::Dying(this);
  ForgetGroupMember(this);
}

void DrawObject::DrawHandles(float zoom) {
  if (selection != 1) return;
  // Scaled in long long so that sx + sw cannot overflow at a large zoom.
  long long sx = ZoomValue(x, zoom), sy = ZoomValue(y, zoom);
  long long sw = ZoomValue(width, zoom), sh = ZoomValue(height, zoom);
  const HandleCentre corners[4] = {
      {sx, sy}, {sx + sw, sy}, {sx, sy + sh}, {sx + sw, sy + sh}};
  FillHandles(corners, 4, true);
}

// Saturated: hostile moves must not overflow.
void DrawObject::Move(int dx, int dy) {
  x = SaturateInt(static_cast<long long>(x) + dx);
  y = SaturateInt(static_cast<long long>(y) + dy);
}

void DrawObject::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  long long left = x, top = y;
  long long right = left + width, bottom = top + height;
  // A negative size puts the far edge first: x 10 with width -4 gives x1 = 1 and x2 = 15.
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
    *y1 = SaturateInt(top - kHitMargin);
    *y2 = SaturateInt(bottom + kHitMargin);
  }
  // Only the low corners are clamped, at 0.
  if (*x1 < 0) *x1 = 0;
  if (*y1 < 0) *y1 = 0;
}

// Plain scaling with no least size. The filled rectangle and ellipse override this so that their
// boxes stay at least a pixel.
void DrawObject::GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) {
  *sx = ZoomValue(x, zoom);
  *sy = ZoomValue(y, zoom);
  *sw = ZoomValue(width, zoom);
  *sh = ZoomValue(height, zoom);
}

int DrawObject::Contains(int px, int py) {
  int x1, y1, x2, y2;
  GetBBox(&x1, &y1, &x2, &y2);
  // The test is inclusive on every side, so a point on the padded edge counts as a hit.
  return x1 <= px && px <= x2 && y1 <= py && py <= y2;
}
