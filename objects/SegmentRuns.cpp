/*
 * Builds a tree of boxes over a polyline's segments and searches it. Extend folds the newly
 * appended segments into level-0 runs, rejoins the grown boxes upward, and adds levels while the
 * top one holds more than kRun. Meeting walks down from the top and skips every box that misses
 * the area or ends before `from`. Both PointsBox and Meeting read only the boxes and covered_, so
 * Extend must have taken in the points first.
 */
#include "objects/SegmentRuns.h"

#include <algorithm>

namespace {

SegmentRuns::Box BoxOf(const XPoint& a, const XPoint& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Join(SegmentRuns::Box* box, const SegmentRuns::Box& o) {
  box->x1 = std::min(box->x1, o.x1);
  box->y1 = std::min(box->y1, o.y1);
  box->x2 = std::max(box->x2, o.x2);
  box->y2 = std::max(box->y2, o.y2);
}

}  // namespace

void SegmentRuns::Clear() {
  levels_.clear();
  covered_ = 0;
  of_ = nullptr;
}

void SegmentRuns::Extend(const XPoint* points, int count) {
  // A different array, or fewer points than are covered, could leave stale boxes, so the table is
  // rebuilt from point 0.
  if (points != of_ || count < covered_) Clear();
  of_ = points;
  if (!points) return;
  // Segment i joins points i - 1 and i, so segments start at 1 and the first new one is covered_.
  // With 10 points taken and 15 given, segments 10 to 14 are added.
  const int start = std::max(1, covered_);
  if (start >= count) return;
  if (levels_.empty()) levels_.emplace_back();
  std::vector<Box>& runs = levels_[0];
  for (int i = start; i < count; ++i) {
    const Box segment = BoxOf(points[i - 1], points[i]);
    // Segment i goes into run (i - 1) / kRun: segments 1 to 64 into run 0, 65 to 128 into run 1. A
    // run one past the end is started, and any other is widened.
    const size_t index = static_cast<size_t>(i - 1) / kRun;
    if (index == runs.size()) runs.push_back(segment);
    else Join(&runs[index], segment);
  }
  // Each level above takes in the boxes below it that grew, from the first.
  size_t grew = static_cast<size_t>(start - 1) / kRun;
  for (size_t l = 1; l < levels_.size(); ++l) {
    const std::vector<Box>& below = levels_[l - 1];
    std::vector<Box>& level = levels_[l];
    // Joining a box that was taken in before does no harm, because Join only widens.
    for (size_t c = grew; c < below.size(); ++c) {
      const size_t index = c / kRun;
      if (index == level.size()) level.push_back(below[c]);
      else Join(&level[index], below[c]);
    }
    grew /= kRun;
  }
  // A level of more than kRun boxes gets one above it.
  while (levels_.back().size() > static_cast<size_t>(kRun)) {
    const std::vector<Box>& last = levels_.back();
    std::vector<Box> above;
    for (size_t j = 0; j < last.size(); ++j) {
      if (j % kRun == 0) above.push_back(last[j]);
      else Join(&above.back(), last[j]);
    }
    levels_.push_back(std::move(above));
  }
  covered_ = count;
}

bool SegmentRuns::PointsBox(Box* box) const {
  if (levels_.empty() || levels_.back().empty()) return false;
  *box = levels_.back()[0];
  for (const Box& b : levels_.back()) Join(box, b);
  return true;
}

void SegmentRuns::Meeting(const XPoint* points, int from, double x1, double y1, double x2,
                          double y2, std::vector<int>* found) const {
  if (levels_.empty()) return;
  const size_t top = levels_.size() - 1;
  for (size_t j = 0; j < levels_[top].size(); ++j)
    Descend(points, top, j, from, x1, y1, x2, y2, found);
}

void SegmentRuns::Descend(const XPoint* points, size_t level, size_t index, int from, double x1,
                          double y1, double x2, double y2, std::vector<int>* found) const {
  // The segments of box `index` of the level: span * index + 1 on.
  long long span = kRun;
  for (size_t l = 0; l < level; ++l) span *= kRun;
  // A box at this level holds kRun^(level + 1) segments; for example, box 2 of level 1 holds
  // segments 8193 to 12288.
  if (span * static_cast<long long>(index + 1) < from) return;
  if (!levels_[level][index].Meets(x1, y1, x2, y2)) return;
  if (level == 0) {
    // The last run may be partial, since segments end at covered_ - 1, the last point taken.
    const int last = std::min(static_cast<int>(span * (index + 1)), covered_ - 1);
    for (int i = std::max(from, static_cast<int>(span * index) + 1); i <= last; ++i)
      if (BoxOf(points[i - 1], points[i]).Meets(x1, y1, x2, y2)) found->push_back(i);
    return;
  }
  const size_t children = levels_[level - 1].size();
  for (size_t c = index * kRun; c < std::min(children, (index + 1) * kRun); ++c)
    Descend(points, level - 1, c, from, x1, y1, x2, y2, found);
}
