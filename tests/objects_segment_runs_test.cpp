// The boxes of a long stroke's runs of segments: what a search through them
// finds is what a test of every segment keeps, however the points came
// (at once, in pieces, into a moved or another array) and however many
// levels of boxes the stroke has.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "objects/FreeHand.h"
#include "objects/SegmentRuns.h"

namespace {

struct Area {
  double x1, y1, x2, y2;
};

// The segments i >= from whose box meets the area, one by one.
std::vector<int> EachSegment(const std::vector<XPoint>& p, int from, const Area& a) {
  std::vector<int> kept;
  for (int i = std::max(1, from); i < static_cast<int>(p.size()); ++i)
    if (std::min(p[i - 1].x, p[i].x) <= a.x2 && std::max(p[i - 1].x, p[i].x) >= a.x1 &&
        std::min(p[i - 1].y, p[i].y) <= a.y2 && std::max(p[i - 1].y, p[i].y) >= a.y1)
      kept.push_back(i);
  return kept;
}

// A walk of short steps with now and then a leap, as a presenter draws.
std::vector<XPoint> Walk(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> step(-20, 20), leap(-2000, 3000), roll(0, 99);
  std::vector<XPoint> points;
  int x = 500, y = 400;
  for (int i = 0; i < count; ++i) {
    if (roll(random) == 0) {
      x = leap(random);
      y = leap(random);
    } else {
      x = std::clamp(x + step(random), -32768, 32767);
      y = std::clamp(y + step(random), -32768, 32767);
    }
    points.push_back({static_cast<short>(x), static_cast<short>(y)});
  }
  return points;
}

void ExpectSearchesMatch(const SegmentRuns& runs, const std::vector<XPoint>& points,
                         std::mt19937& random) {
  std::uniform_int_distribution<int> corner(-2500, 3500), size(0, 400);
  std::uniform_int_distribution<int> from(0, static_cast<int>(points.size()) + 1);
  for (int k = 0; k < 60; ++k) {
    const double x = corner(random), y = corner(random);
    // Now and then the whole plane, which every segment meets.
    const Area area = k % 5 == 0 ? Area{-1e6, -1e6, 1e6, 1e6}
                                 : Area{x, y, x + size(random) + 0.5, y + size(random)};
    // From the first segment, from anywhere, and from either end of a run.
    const int run = from(random) / SegmentRuns::kRun * SegmentRuns::kRun;
    const int first = k % 4 == 0 ? 1 : k % 4 == 1 ? from(random) : run + (k % 4 == 2);
    std::vector<int> found;
    runs.Meeting(points.data(), first, area.x1, area.y1, area.x2, area.y2, &found);
    ASSERT_EQ(found, EachSegment(points, first, area))
        << points.size() << " points, from " << first << ", area " << area.x1 << "," << area.y1
        << " to " << area.x2 << "," << area.y2;
  }
  SegmentRuns::Box box;
  ASSERT_EQ(runs.PointsBox(&box), points.size() > 1);
  if (points.size() < 2) return;
  EXPECT_EQ(box.x1, std::min_element(points.begin(), points.end(), [](XPoint a, XPoint b) {
                      return a.x < b.x;
                    })->x);
  EXPECT_EQ(box.y2, std::max_element(points.begin(), points.end(), [](XPoint a, XPoint b) {
                      return a.y < b.y;
                    })->y);
}

TEST(SegmentRuns, SearchesFindWhatEverySegmentsTestKeeps) {
  std::mt19937 random(7);
  // One run, a run and a segment, two levels, three levels.
  for (int count : {0, 1, 2, 64, 65, 66, 4096, 4098, 9000, 270000}) {
    const std::vector<XPoint> points = Walk(random, count);
    SegmentRuns whole;
    whole.Extend(points.data(), count);
    ExpectSearchesMatch(whole, points, random);
    // In pieces of every length, into an array that grows as a stroke's does.
    SegmentRuns pieces;
    std::vector<XPoint> grown;
    grown.reserve(1);
    std::uniform_int_distribution<int> piece(1, 700);
    while (static_cast<int>(grown.size()) < count) {
      const XPoint* before = grown.data();
      const int k = std::min(piece(random), count - static_cast<int>(grown.size()));
      grown.insert(grown.end(), points.begin() + grown.size(), points.begin() + grown.size() + k);
      if (grown.data() != before) pieces.Rebase(grown.data());
      pieces.Extend(grown.data(), static_cast<int>(grown.size()));
    }
    ExpectSearchesMatch(pieces, points, random);
  }
}

TEST(SegmentRuns, AnotherArrayIsTakenAnewWhole) {
  std::mt19937 random(8);
  const std::vector<XPoint> first = Walk(random, 5000);
  std::vector<XPoint> other = Walk(random, 6000);
  SegmentRuns runs;
  runs.Extend(first.data(), 5000);
  runs.Extend(other.data(), 6000);
  ExpectSearchesMatch(runs, other, random);
  runs.Extend(other.data(), 3000);  // shorter: taken anew
  other.resize(3000);
  ExpectSearchesMatch(runs, other, random);
}

// A stroke's table follows its points through appends and moves.
TEST(SegmentRuns, AStrokesRunsFollowItsAppendsAndMoves) {
  std::mt19937 random(9);
  const std::vector<XPoint> walk = Walk(random, 20000);
  XPoint* start = new XPoint[2]{walk[0], walk[1]};
  FreeHand stroke(0, 0, 0, 0, 1, 1, start, 2, 1);
  EXPECT_EQ(stroke.Runs(), nullptr) << "a short stroke carries no table";
  for (size_t sent = 2; sent < walk.size(); sent += 999) {
    const int k = static_cast<int>(std::min<size_t>(999, walk.size() - sent));
    stroke.AppendPoints(walk.data() + sent, k);
    const SegmentRuns* runs = stroke.Runs();
    if (stroke.count < FreeHand::kLongStroke) continue;
    ASSERT_NE(runs, nullptr);
    ExpectSearchesMatch(*runs, std::vector<XPoint>(stroke.points, stroke.points + stroke.count),
                        random);
  }
  // The table once taken follows later appends by itself: the repaint
  // that next meets the stroke finds it current, and extends nothing.
  const SegmentRuns* held = stroke.Runs();
  ASSERT_NE(held, nullptr);
  stroke.AppendPoints(walk.data(), 3000);
  ExpectSearchesMatch(*held, std::vector<XPoint>(stroke.points, stroke.points + stroke.count),
                      random);
  stroke.Move(37, -120);
  ExpectSearchesMatch(*stroke.Runs(),
                      std::vector<XPoint>(stroke.points, stroke.points + stroke.count), random);
}

}  // namespace
