#include "objects/WideEllipse.h"

#include <cmath>
#include <vector>

#include "objects/DrawContext.h"
#include "objects/Segment.h"
#include "objects/Targets.h"

namespace {
// The largest extent the server's arc code works with.
constexpr long long kArcReach = 32768;
// Steps round the curve: at the widths that overflow, the far edge of a
// step stays within a fraction of a pixel of the covered area's edge.
constexpr int kSteps = 1440;

struct Normal {
  double x, y;    // the point on the curve
  double nx, ny;  // its unit normal
};

Normal NormalAt(double cx, double cy, double a, double b, double t) {
  const double c = std::cos(t), s = std::sin(t);
  double nx = b * c, ny = a * s;
  const double length = std::hypot(nx, ny);
  // A flat ellipse has no normal at its ends: the round end of a stroke.
  if (length < 1e-9) {
    nx = c;
    ny = s;
  } else {
    nx /= length;
    ny /= length;
  }
  return {cx + a * c, cy + b * s, nx, ny};
}

LongPoint Along(const Normal& n, double r) {
  return {std::llround(n.x + r * n.nx), std::llround(n.y + r * n.ny)};
}
}  // namespace

bool ArcOverflows(const XBox& box, int linewidth) {
  const long long widest = box.width > box.height ? box.width : box.height;
  return linewidth + widest >= kArcReach;
}

void FillWideEllipse(const XBox& box, int linewidth) {
  const double a = box.width / 2.0, b = box.height / 2.0;
  const double cx = box.x + a, cy = box.y + b, r = linewidth / 2.0;
  std::vector<Normal> normals;
  normals.reserve(kSteps + 1);
  for (int i = 0; i <= kSteps; i++)
    normals.push_back(NormalAt(cx, cy, a, b, 2.0 * M_PI * i / kSteps));
  std::vector<std::vector<XPoint>> pieces;
  if (r >= (a < b ? a : b)) {
    // Half the width reaches the centre: everything within half the width
    // of the curve, inside it too, is covered. One convex outline.
    std::vector<LongPoint> outline;
    outline.reserve(kSteps);
    for (int i = 0; i < kSteps; i++) outline.push_back(Along(normals[i], r));
    pieces.push_back(XPolygon(outline));
  } else {
    // A ring: the band swept by the normals, one step at a time.
    for (int i = 0; i < kSteps; i++) {
      const Normal &p = normals[i], &q = normals[i + 1];
      pieces.push_back(XPolygon({Along(p, r), Along(q, r), Along(q, -r), Along(p, -r)}));
    }
  }
  ForEachTarget([&](Drawable target, GC gc) {
    for (std::vector<XPoint>& piece : pieces)
      if (piece.size() >= 3)
        XFillPolygon(DrawDisplay, target, gc, piece.data(), static_cast<int>(piece.size()),
                     Complex, CoordModeOrigin);
  });
}
