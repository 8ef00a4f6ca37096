/*
 * Builds the one arrow-head shape from a shaft's two ends and a head width, then puts its strokes
 * on screen targets or writes them as PostScript. ArrowHead steps back from the tip toward the
 * tail by the head length to find the base point P, moves sideways from P along the shaft's normal
 * to get the two flanks, and stores five strokes. DrawHeadOn and WritePostScriptHead both just go
 * through those strokes, so the screen and the printout show the same outline.
 */
#include "objects/ArrowHead.h"

#include <cmath>

#include "base/PaperGlobals.h"
#include "base/Zoom.h"

namespace {
// With w=4 the head length is sqrt(16*6.75), about 10.39.
constexpr double kLengthSquared = 6.75;  // head length = w x sqrt(6.75)
constexpr double kHalfWidth = 1.2;       // half the base, in head widths

HeadPoint Truncated(double x, double y) { return {TruncToInt(x), TruncToInt(y)}; }
}  // namespace

ArrowHeadShape ArrowHead(HeadPoint tail, HeadPoint tip, int width) {
  // dx and dy point from the tip back toward the tail, so adding a multiple of them moves P back
  // along the shaft.
  const double dx = static_cast<double>(tail.x - tip.x);
  const double dy = static_cast<double>(tail.y - tip.y);
  const double w = width;
  const double length = std::sqrt(w * w * kLengthSquared);
  const double shaft = std::sqrt(dx * dx + dy * dy);
  ArrowHeadShape head;
  // No division along an axis in which the shaft has no extent, so a
  // shaft of length 0 puts the base on the tip.
  head.px = static_cast<double>(tip.x) + (dx != 0 ? length / shaft * dx : 0.0);
  head.py = static_cast<double>(tip.y) + (dy != 0 ? length / shaft * dy : 0.0);
  // For a vertical shaft, or one of length 0, dx is 0 and the normal stays (1,0), which is
  // horizontal.
  double nx = 1.0, ny = 0.0;  // the unit normal with a positive y
  // The sign is chosen so that ny is never negative. For the example above, dx<0 gives nx=0 and
  // ny=1, so q1 lies at about (89.6, 4.8) before truncation, using h=1.2*4.
  if (dx > 0) {
    nx = -dy / shaft;
    ny = dx / shaft;
  } else if (dx < 0) {
    nx = dy / shaft;
    ny = -dx / shaft;
  }
  const double h = kHalfWidth * w;
  head.q1 = Truncated(head.px + h * nx, head.py + h * ny);
  head.q2 = Truncated(head.px - h * nx, head.py - h * ny);
  head.base = Truncated(head.px, head.py);
  head.tip = tip;
  const HeadPoint& e = head.tip;
  const HeadPoint& q1 = head.q1;
  const HeadPoint& q2 = head.q2;
  const HeadPoint& p = head.base;
  // Stroke Q2-E appears twice, at index 0 and again at index 4.
  head.strokes[0] = {q2.x, q2.y, e.x, e.y};
  head.strokes[1] = {q2.x, q2.y, p.x, p.y};
  head.strokes[2] = {e.x, e.y, q1.x, q1.y};
  head.strokes[3] = {q1.x, q1.y, q2.x, q2.y};
  head.strokes[4] = {q2.x, q2.y, e.x, e.y};
  return head;
}

void DrawHeadOn(Drawable target, GC gc, const ArrowHeadShape& head) {
  for (const Segment& stroke : head.strokes) DrawSegmentOn(target, gc, stroke);
}

void WritePostScriptStroke(FILE* out, const Segment& s, int fcolor, int linewidth) {
  // PostScript's y axis points up, so each y becomes the paper height minus y. This is worked out
  // in long long.
  const long long paper = PaperHeight;
  std::fprintf(out,
               "newpath c%d %lld %lld moveto 1 setlinecap 1 setlinejoin %d setlinewidth %lld %lld "
               "lineto stroke\n",
               fcolor, s.x1, paper - s.y1, linewidth, s.x2, paper - s.y2);
}

void WritePostScriptHead(FILE* out, const ArrowHeadShape& head, int fcolor, int linewidth) {
  for (const Segment& stroke : head.strokes) WritePostScriptStroke(out, stroke, fcolor, linewidth);
}
