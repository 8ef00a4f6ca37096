// Boxes of a long polyline's segments in fixed runs, and boxes of runs of
// those boxes, so that the segments meeting an area are found by testing a
// few boxes and not every segment, and the points' box is read from the top.
// The boxes only grow: points are appended, never changed in place (a move
// clears the table, which is then built again).
#pragma once
#include <X11/Xlib.h>

#include <vector>

class SegmentRuns {
 public:
  // Segments a box of the first level holds, and boxes of one level that a
  // box of the next holds.
  static constexpr int kRun = 64;

  // Boxes in page pixels, both ends included.
  struct Box {
    short x1, y1, x2, y2;
    bool Meets(double ax1, double ay1, double ax2, double ay2) const {
      return x1 <= ax2 && x2 >= ax1 && y1 <= ay2 && y2 >= ay1;
    }
  };

  // Takes in the points from those taken on. An array other than the one
  // taken (and not told by Rebase), or one shorter, is taken anew whole.
  void Extend(const XPoint* points, int count);
  // The points taken now stand at `points`, unchanged.
  void Rebase(const XPoint* points) { of_ = points; }
  void Clear();
  // The box of all the points taken; false when there are none.
  bool PointsBox(Box* box) const;
  // Adds to `found`, in ascending order, every segment i (from point
  // i - 1 to point i) with i >= from whose box meets the area (page pixels,
  // ends included): the segments that a test of each would keep.
  void Meeting(const XPoint* points, int from, double x1, double y1, double x2, double y2,
               std::vector<int>* found) const;

 private:
  void Descend(const XPoint* points, size_t level, size_t index, int from, double x1, double y1,
               double x2, double y2, std::vector<int>* found) const;
  // levels_[0][r]: the points r * kRun to (r + 1) * kRun, the segments
  // r * kRun + 1 to (r + 1) * kRun; levels_[l][j]: boxes j * kRun to
  // (j + 1) * kRun - 1 of level l - 1. The last level has at most kRun.
  std::vector<std::vector<Box>> levels_;
  int covered_ = 0;
  const XPoint* of_ = nullptr;
};
