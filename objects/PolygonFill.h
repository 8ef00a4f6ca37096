// Filling a polygon by the even-odd rule on one target. One FillPoly
// request carries only so many points: a longer polygon is filled through
// a mask of its parts, with the same pixels.
#pragma once
#include <X11/Xlib.h>

#include <cstddef>
#include <vector>

// XFillPolygon (Complex, CoordModeOrigin) with the GC as it is; its fill
// rule is taken to be EvenOddRule.
void FillEvenOddPolygon(Drawable target, GC gc, const std::vector<XPoint>& polygon);
// The same with at most `most` points (at least 3) in a request.
void FillEvenOddPolygon(Drawable target, GC gc, const std::vector<XPoint>& polygon, size_t most);
// The most points that one FillPoly request on the display carries.
size_t PolygonPointLimit(Display* display);
