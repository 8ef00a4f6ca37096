#include "document/AppendedAreas.h"

#include <algorithm>
#include <cmath>

#include "base/Zoom.h"
#include "objects/FreeHand.h"

namespace {

// Page pixels a piece spans along its longer axis.
constexpr double kPiece = 32;
// More boxes than this are joined in pairs of neighbours.
constexpr size_t kMostBoxes = 1024;

// The part of the segment within the box (Liang-Barsky); false: none.
bool CutTo(double* ax, double* ay, double* bx, double* by, const PixelBox& box) {
  const double dx = *bx - *ax, dy = *by - *ay;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {*ax - box.x1, box.x2 - *ax, *ay - box.y1, box.y2 - *ay};
  for (int i = 0; i < 4; i++) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double x = *ax, y = *ay;
  *ax = x + t0 * dx, *ay = y + t0 * dy, *bx = x + t1 * dx, *by = y + t1 * dy;
  return true;
}

class Pieces {
 public:
  Pieces(const PixelBox& page, long long margin) : page_(page), margin_(margin) {}

  // The segment between two scaled points, piece by piece.
  void Add(double ax, double ay, double bx, double by) {
    // Only what can reach the page; pieces far outside would only be cut.
    const PixelBox near{page_.x1 - margin_ - 2, page_.y1 - margin_ - 2, page_.x2 + margin_ + 2,
                        page_.y2 + margin_ + 2};
    if (!CutTo(&ax, &ay, &bx, &by, near)) return;
    const double length = std::max(std::abs(bx - ax), std::abs(by - ay));
    const int n = std::max(1, static_cast<int>(std::ceil(length / kPiece)));
    for (int k = 0; k < n; k++) {
      const double t0 = static_cast<double>(k) / n, t1 = static_cast<double>(k + 1) / n;
      const double x1 = ax + t0 * (bx - ax), y1 = ay + t0 * (by - ay);
      const double x2 = ax + t1 * (bx - ax), y2 = ay + t1 * (by - ay);
      // A pixel more than the stroke's reach: the pieces' ends are not whole.
      const long long m = margin_ + 1;
      Take(PixelBox{static_cast<long long>(std::floor(std::min(x1, x2))) - m,
                    static_cast<long long>(std::floor(std::min(y1, y2))) - m,
                    static_cast<long long>(std::ceil(std::max(x1, x2))) + m + 1,
                    static_cast<long long>(std::ceil(std::max(y1, y2))) + m + 1});
    }
  }

  std::vector<PixelBox> Boxes() {
    while (boxes_.size() > kMostBoxes) {
      std::vector<PixelBox> halved;
      for (size_t i = 0; i < boxes_.size(); i += 2) {
        PixelBox joined = boxes_[i];
        if (i + 1 < boxes_.size()) joined.Join(boxes_[i + 1]);
        halved.push_back(joined);
      }
      boxes_.swap(halved);
    }
    return std::move(boxes_);
  }

 private:
  void Take(const PixelBox& box) {
    const PixelBox cut = box.Within(page_);
    if (cut.Empty()) return;
    if (!boxes_.empty()) {
      PixelBox joined = boxes_.back();
      joined.Join(cut);
      if (joined.Area() <= boxes_.back().Area() + cut.Area()) {
        boxes_.back() = joined;
        return;
      }
    }
    boxes_.push_back(cut);
  }

  PixelBox page_;
  long long margin_;
  std::vector<PixelBox> boxes_;
};

}  // namespace

std::vector<PixelBox> AppendedAreas(DrawObject* object, int from, float zoom, const PixelBox& page,
                                    bool* bounded) {
  *bounded = true;
  const int type = object ? object->GetType() : 0;
  FreeHand* o = dynamic_cast<FreeHand*>(object);
  if (!o || (type != TYPE_FREEHAND && type != TYPE_POLYLINES)) {
    const DrawnExtent extent = AppendedExtent(object, from, zoom);
    *bounded = extent.bounded;
    const PixelBox cut = extent.box.Within(page);
    if (!extent.bounded || cut.Empty()) return {};
    return {cut};
  }
  Pieces pieces(page, PointsMargin(*o, zoom));
  const int n = o->PointCount();
  for (int i = std::max(1, from); i < n; i++) {
    const XPoint& a = o->points[i - 1];
    const XPoint& b = o->points[i];
    // Where the stroke's own drawing puts its points.
    pieces.Add(ZoomValue(a.x, zoom), ZoomValue(a.y, zoom), ZoomValue(b.x, zoom),
               ZoomValue(b.y, zoom));
  }
  return pieces.Boxes();
}
