// Straight segments cut to X's 16-bit range before they are drawn.
#include "objects/Segment.h"

#include <cmath>

#include "objects/DrawContext.h"

namespace {
// The signed 16-bit limits of an X coordinate, as doubles for the clipping arithmetic.
constexpr double kMin = -32768.0, kMax = 32767.0;

bool Inside(long long v) { return v >= -32768 && v <= 32767; }

// Rounds half away from zero, then clamps: 32767.6 rounds to 32768 and becomes 32767.
long long Clamped(double v) {
  double r = std::round(v);
  if (r < kMin) r = kMin;
  if (r > kMax) r = kMax;
  return static_cast<long long>(r);
}
}  // namespace

// Liang-Barsky against the square of the coordinate range.
bool ClipToXRange(Segment* s) {
  // When every end is already in range, the segment is left as it is.
  if (Inside(s->x1) && Inside(s->y1) && Inside(s->x2) && Inside(s->y2)) return true;
  const double x1 = static_cast<double>(s->x1), y1 = static_cast<double>(s->y1);
  const double dx = static_cast<double>(s->x2) - x1, dy = static_cast<double>(s->y2) - y1;
  double t0 = 0.0, t1 = 1.0;
  // A negative p enters a side and raises t0; a positive one leaves it and lowers t1. For (0, 0)
  // to (70000, 0), p[1] = 70000 and q[1] = 32767, so t1 is about 0.468 and the cut end lands at x
  // 32767.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - kMin, kMax - x1, y1 - kMin, kMax - y1};
  for (int i = 0; i < 4; i++) {
    // Parallel to this side: wholly outside when q is negative, otherwise this side sets no limit.
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  // The cut ends are rounded and clamped, so they always fit a short.
  Segment cut = {Clamped(x1 + t0 * dx), Clamped(y1 + t0 * dy), Clamped(x1 + t1 * dx),
                 Clamped(y1 + t1 * dy)};
  *s = cut;
  return true;
}

void DrawSegmentOn(Drawable target, GC gc, Segment s) {
  // A segment wholly outside the range draws nothing.
  if (!ClipToXRange(&s)) return;
  XDrawLine(DrawDisplay, target, gc, static_cast<int>(s.x1), static_cast<int>(s.y1),
            static_cast<int>(s.x2), static_cast<int>(s.y2));
}

namespace {
struct Vertex {
  double x, y;
};

// Sutherland-Hodgman against one side: coordinate `axis` (0 x, 1 y) kept
// at or above `limit` (keepAbove) or at or below it.
std::vector<Vertex> CutSide(const std::vector<Vertex>& in, int axis, double limit, bool keepAbove) {
  std::vector<Vertex> out;
  const size_t n = in.size();
  out.reserve(n + 4);
  auto coord = [axis](const Vertex& v) { return axis == 0 ? v.x : v.y; };
  auto inside = [&](const Vertex& v) { return keepAbove ? coord(v) >= limit : coord(v) <= limit; };
  auto crossing = [&](const Vertex& a, const Vertex& b) {
    const double t = (limit - coord(a)) / (coord(b) - coord(a));
    Vertex v = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    // The cut coordinate is set exactly to the limit, so rounding in t cannot leave the point
    // outside.
    if (axis == 0) v.x = limit;
    else v.y = limit;
    return v;
  };
  for (size_t i = 0; i < n; i++) {
    // For i = 0 the previous vertex is the last one, which closes the polygon.
    const Vertex& prev = in[(i + n - 1) % n];
    const Vertex& cur = in[i];
    const bool curIn = inside(cur), prevIn = inside(prev);
    // A crossing is added only when the edge changes side, so coord(b) - coord(a) in crossing is
    // never zero.
    if (curIn != prevIn) out.push_back(crossing(prev, cur));
    if (curIn) out.push_back(cur);
  }
  return out;
}
}  // namespace

std::vector<XPoint> XPolygon(const std::vector<LongPoint>& polygon) {
  std::vector<XPoint> points;
  bool inside = true;
  for (const LongPoint& p : polygon) inside = inside && Inside(p.x) && Inside(p.y);
  // Every point is in range: a plain copy, with no clipping.
  if (inside) {
    points.reserve(polygon.size());
    for (const LongPoint& p : polygon)
      points.push_back({static_cast<short>(p.x), static_cast<short>(p.y)});
    return points;
  }
  std::vector<Vertex> cut;
  cut.reserve(polygon.size());
  for (const LongPoint& p : polygon) cut.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
  // The four sides are cut in turn; a polygon wholly outside comes back as an empty vector.
  cut = CutSide(cut, 0, kMin, true);
  cut = CutSide(cut, 0, kMax, false);
  cut = CutSide(cut, 1, kMin, true);
  cut = CutSide(cut, 1, kMax, false);
  points.reserve(cut.size());
  for (const Vertex& v : cut)
    points.push_back({static_cast<short>(Clamped(v.x)), static_cast<short>(Clamped(v.y))});
  return points;
}
