// Straight segments for X: XDrawLine takes 16-bit coordinates and widths,
// so a segment is cut to that range first; a far-off end then never wraps
// round onto the page (only parts that no window can show are cut).
#pragma once
#include <X11/Xlib.h>

#include <vector>

struct Segment {
  long long x1, y1, x2, y2;
};

// Cuts the segment to the 16-bit coordinate range; false when no part of
// it lies inside. A segment inside the range is left exactly as it is.
bool ClipToXRange(Segment* segment);

// One XDrawLine of the segment on one target (nothing when it lies wholly
// outside the coordinate range).
void DrawSegmentOn(Drawable target, GC gc, Segment segment);

struct LongPoint {
  long long x, y;
};

// The polygon as X points, cut to the 16-bit coordinate range one side of
// the range after another when it reaches outside; the even-odd fill of
// every pixel inside the range stays as it was.
std::vector<XPoint> XPolygon(const std::vector<LongPoint>& polygon);
