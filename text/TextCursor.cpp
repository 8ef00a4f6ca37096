/*
 * Draws and moves a caret in XOR, so a second drawing at the same place erases it. Draw erases the
 * caret at its stored place, then stores the new place and draws there; the mode can skip either
 * step.
 */
#include "text/TextCursor.h"

#include "base/Palette.h"
#include "base/Zoom.h"
#include "objects/Targets.h"

namespace {

// Ends are clipped to the 16-bit range before truncation, since X coordinates are 16-bit.
void CaretLine(double x1, double y1, double x2, double y2) {
  constexpr double kMin = -32768.0, kMax = 32767.0;
  auto clip = [&](double v) { return v < kMin ? kMin : v > kMax ? kMax : v; };
  int ax = TruncToInt(clip(x1)), ay = TruncToInt(clip(y1));
  int bx = TruncToInt(clip(x2)), by = TruncToInt(clip(y2));
  ForEachTarget([&](Drawable target, GC gc) { XDrawLine(DrawDisplay, target, gc, ax, ay, bx, by); });
}

void DrawCaret(int x, int y, int height, float zoom) {
  double h = ZoomValue(height, zoom);
  double cx = ZoomValue(x, zoom), cy = ZoomValue(y, zoom);
  // Y grows downward. At height 10 and zoom 1, the stem runs from 2 below the baseline to 6 above
  // it, and two slants from 8 above meet the stem's top.
  CaretLine(cx, cy + 0.2 * h, cx, cy - 0.6 * h);
  CaretLine(cx - 0.1 * h, cy, cx + 0.1 * h, cy);
  CaretLine(cx - 0.1 * h, cy - 0.8 * h, cx, cy - 0.6 * h);
  CaretLine(cx + 0.1 * h, cy - 0.8 * h, cx, cy - 0.6 * h);
}

}  // namespace

TextCursor::TextCursor(int x, int y, double height) : x(x), y(y), height(TruncToInt(height)) {}

void TextCursor::Draw(int mode, int px, int py, float zoom) {
  if (!DrawDisplay) return;
  SetDrawColour(XorPixel);
  SetLineAttr(2, 0, 0);
  SetDrawFunction(GXxor);
  if (mode != 1) DrawCaret(x, y, height, zoom);
  if (mode != 2) {
    x = px;
    y = py;
    DrawCaret(x, y, height, zoom);
  }
}
