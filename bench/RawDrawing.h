// The shapes of the benchmark as creation units, and the same shapes drawn
// with plain Xlib: the X server's own cost of what the receiver draws.
#pragma once
#include <X11/Xlib.h>

#include <vector>

#include "base/MessageRecord.h"

struct BenchShape {
  int code;  // wire type 2 to 5
  int number;
  int x1, y1, x2, y2;  // page pixels, as the receiver converts them
  int fcolor, linewidth, linestyle;
};

// count shapes of the four types in turn, at pseudo-random places.
std::vector<BenchShape> MakeShapes(int count);
// The creation unit of a shape on page 0, as a presenter sends it.
MessageRecord ShapeUnit(const BenchShape& shape);

// Draws the shape with Xlib on the drawable through gc: colour, line
// attributes where it has an outline, one request.
void DrawRaw(Display* display, Drawable drawable, GC gc, const BenchShape& shape);
