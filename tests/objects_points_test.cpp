// Freehand strokes, polylines and filled polygons: drawing, handles, hit
// tests, moving, state, elements, PostScript and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/DrawContext.h"
#include "objects/FilledPoly.h"
#include "objects/FreeHand.h"
#include "objects/PolyLines.h"
#include "objects/PolygonFill.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/ShapeProbes.h"
#include "tests/harness/TextFonts.h"

namespace {

// Builds a heap array of XPoint from coordinate pairs, cast to short, so every value must fit in
// 16 bits. The array is handed to the object under test and is not freed here.
XPoint* Points(std::initializer_list<std::pair<int, int>> list) {
  XPoint* points = new XPoint[list.size()];
  int i = 0;
  for (const auto& [px, py] : list) points[i++] = {static_cast<short>(px), static_cast<short>(py)};
  return points;
}

// Flattens the object's points into x, y, x, y order for the first `count` points, reading the
// fields directly; a count of 0 gives an empty vector.
std::vector<int> Coordinates(const FreeHand& o) {
  std::vector<int> v;
  for (int i = 0; i < o.count; i++) {
    v.push_back(o.points[i].x);
    v.push_back(o.points[i].y);
  }
  return v;
}

// Corners of the box at (100, 100) with width and height 100, matching the bounds passed with it.
const std::initializer_list<std::pair<int, int>> kSquare = {
    {100, 100}, {200, 100}, {200, 200}, {100, 200}};

// Each test gets a freshly opened DrawTarget; SetUp stops the test if the display cannot be
// opened.
class PointsDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(target.Open()); }
  void TearDown() override { target.Close(); }
  // Counts pixels of palette entry 2, the colour that objects built with fcolor 2 draw in.
  int Green(Drawable d, int x, int y, int w, int h) {
    return target.Count(d, x, y, w, h, PixelTable[2]);
  }
  // Drawing goes to both the window and the pixmap, so blank means every pixel of both is white
  // after a sync.
  bool Blank() {
    target.Sync();
    return target.CountAll(target.pixmap, target.white) == target.width * target.height &&
           target.CountAll(target.window, target.white) == target.width * target.height;
  }
  DrawTarget target;
};

TEST_F(PointsDrawTest, StrokeThroughItsPointsOnBothTargets) {
  // Arguments are x, y, width, height, fcolor, linewidth, points, count and number.
  FreeHand stroke(20, 20, 100, 60, 2, 1, Points({{20, 20}, {120, 20}, {120, 80}}), 3, -1);
  stroke.Draw(1.0f, 0, 0);
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    // The first segment runs x 20 to 120 on y 20; starting at 21 leaves the shared corner out,
    // giving 99 pixels. The second runs down x 120 over y 21 to 79, giving 59.
    EXPECT_EQ(Green(d, 21, 20, 99, 1), 99);
    EXPECT_EQ(Green(d, 120, 21, 1, 59), 59);
    EXPECT_EQ(Green(d, 21, 21, 99, 60), 0);  // open: no segment back to the first point
  }
}

TEST_F(PointsDrawTest, OffsetsAreAddedBeforeTheTruncation) {
  // x -3 at zoom 0.5 with offset 10: trunc(-1.5 + 10) = 8, not trunc(-1.5) + 10 = 9.
  FreeHand stroke(-3, 50, 104, 0, 2, 1, Points({{-3, 50}, {101, 50}}), 2, -1);
  stroke.Draw(0.5f, 10, 0);
  target.Sync();
  // y 50 at zoom 0.5 is row 25; the stroke starts at 8, so pixel 7 stays white.
  EXPECT_EQ(target.At(target.pixmap, 8, 25), PixelTable[2]);
  EXPECT_EQ(target.At(target.pixmap, 7, 25), target.white);
}

TEST_F(PointsDrawTest, LineWidthsAtSmallZoom) {
  FreeHand stroke(0, 0, 100, 0, 2, 1, Points({{10, 10}, {110, 10}}), 2, -1);
  PolyLines poly(0, 0, 100, 0, 2, 1, 0, Points({{10, 10}, {110, 10}}), 2, -1);
  stroke.Draw(0.5f, 0, 0);
  // 1 x 0.5 truncates to 0, and a freehand stroke is raised to width 1.
  EXPECT_EQ(PixmapLineWidth(target), 1);
  poly.Draw(0.5f, 0, 0);  // no minimum: X's thin lines
  EXPECT_EQ(PixmapLineWidth(target), 0);
  poly.linewidth = -4;  // from a modification record: never a negative width for X
  poly.Draw(1.0f, 0, 0);
  EXPECT_EQ(PixmapLineWidth(target), 0);
}

TEST_F(PointsDrawTest, PolylineFollowsItsStyle) {
  PolyLines dashed(10, 30, 40, 0, 2, 1, 1, Points({{10, 30}, {50, 30}}), 2, -1);
  dashed.Draw(1.0f, 0, 0);
  target.Sync();
  // Twelve pixels from x 10: the same run a style-1 outline rectangle shows along its top edge.
  EXPECT_EQ(PixelRun(target, target.pixmap, 10, 30, 12, PixelTable[2]), "##.###.###.#");
  FreeHand solid(10, 60, 40, 0, 2, 1, Points({{10, 60}, {50, 60}}), 2, -1);
  solid.linestyle = 1;  // a freehand stroke is always solid
  solid.Draw(1.0f, 0, 0);
  target.Sync();
  // All 39 pixels between the end points are green, so style 1 was ignored.
  EXPECT_EQ(Green(target.pixmap, 11, 60, 39, 1), 39);
}

TEST_F(PointsDrawTest, FewerThanTwoPointsDrawNothing) {
  FreeHand one(50, 50, 0, 0, 2, 3, Points({{50, 50}}), 1, -1);
  FreeHand none(50, 50, 0, 0, 2, 3, nullptr, 0, -1);
  FilledPoly empty(50, 50, 0, 0, 2, nullptr, 0, -1);
  FilledPoly lying(50, 50, 0, 0, 2, nullptr, 5, -1);  // a count without points
  // PolyLines and FilledPoly are used through FreeHand pointers, so Draw, DrawShape and Contains
  // go through the shared base. Each object must draw nothing and report no hit.
  for (FreeHand* o : {&one, &none, static_cast<FreeHand*>(&empty), static_cast<FreeHand*>(&lying)}) {
    o->Draw(1.0f, 0, 0);
    o->DrawShape(0, 0, 1.0f);
    EXPECT_EQ(o->Contains(50, 50), 0);
  }
  EXPECT_TRUE(Blank());
  // The single point still gets its handle.
  one.selection = 1;
  one.DrawHandles(1.0f);
  target.Sync();
  // A handle is an 8 x 8 square whose corner lies 4 pixels up and left of the point: (50, 50) puts
  // it at (46, 46).
  EXPECT_TRUE(HandleSquareAt(target, target.pixmap, 46, 46));
}

TEST_F(PointsDrawTest, HandlesOnEveryPointWithoutOffsets) {
  PolyLines poly(0, 0, 0, 0, 2, 1, 0, Points({{20, 20}, {60, 30}, {100, 10}}), 3, -1);
  FilledPoly filled(0, 0, 0, 0, 2, Points({{20, 20}, {60, 30}, {100, 10}}), 3, -1);
  for (FreeHand* o : {static_cast<FreeHand*>(&poly), static_cast<FreeHand*>(&filled)}) {
    target.Clear();
    // Selection -1 draws no handles; selection 1 draws one per point.
    o->selection = -1;
    // Handles are scaled by the zoom but take no offsets: (20, 20) at zoom 2 is (40, 40), so its
    // square starts at (36, 36).
    o->DrawHandles(2.0f);
    EXPECT_TRUE(Blank());
    o->selection = 1;
    o->DrawHandles(2.0f);
    target.Sync();
    for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
      // Three points, each with a separate 8 x 8 square of 64 pixels.
      EXPECT_EQ(HandlePixels(target, d), 3 * 64);
      EXPECT_TRUE(HandleSquareAt(target, d, 36, 36));
      EXPECT_TRUE(HandleSquareAt(target, d, 116, 56));
      EXPECT_TRUE(HandleSquareAt(target, d, 196, 16));
    }
  }
}

TEST_F(PointsDrawTest, FillByTheEvenOddRule) {
  FilledPoly square(100, 100, 100, 100, 2, Points(kSquare), 4, -1);
  square.Draw(0.5f, 10, 10);  // (60, 60) to (110, 110)
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    // 50 x 50 = 2500 pixels inside the scaled box and no green pixel outside it.
    EXPECT_EQ(Green(d, 60, 60, 50, 50), 2500);
    EXPECT_EQ(target.CountAll(d, PixelTable[2]), 2500);
  }
  // A square inside a square, both the same way round: the inner one is a hole.
  target.Clear();
  // Ten points: the outer square, back to (50, 50), then the inner square. Under the even-odd rule
  // the inner area is crossed twice and left unfilled.
  FilledPoly ring(50, 50, 100, 100, 2,
                  Points({{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}, {80, 80},
                          {120, 80}, {120, 120}, {80, 120}, {80, 80}}),
                  10, -1);
  ring.Draw(1.0f, 0, 0);
  target.Sync();
  // (60, 100) lies between the squares; (100, 100) lies in the hole.
  EXPECT_EQ(target.At(target.pixmap, 60, 100), PixelTable[2]);
  EXPECT_EQ(target.At(target.pixmap, 100, 100), target.white);
}

TEST_F(PointsDrawTest, FarOffPolygonsDoNotWrapOntoThePage) {
  FilledPoly far(20000, 10, 10000, 190, 2,
                 Points({{20000, 10}, {30000, 10}, {30000, 200}, {20000, 200}}), 4, -1);
  far.Draw(1.5f, 0, 0);  // 45000 would wrap to -20536
  FreeHand stroke(20000, 10, 10000, 0, 2, 1, Points({{20000, 10}, {30000, 100}}), 2, -1);
  stroke.Draw(1.5f, 0, 0);
  EXPECT_TRUE(Blank());
  // One that reaches past the range on both sides still covers the page.
  FilledPoly wide(-30000, 50, 60000, 50, 2,
                  Points({{-30000, 50}, {30000, 50}, {30000, 100}, {-30000, 100}}), 4, -1);
  wide.Draw(2.0f, 0, -50);  // y 50 to 150
  target.Sync();
  // Rows 60 to 139 lie well inside the scaled y range of 50 to 150 and must be green across the
  // whole width.
  EXPECT_EQ(Green(target.pixmap, 0, 60, target.width, 80), target.width * 80);
}

// A polygon in parts fills what it fills in one request: a tangle of
// crossing edges, on a GC with and without a clip of its own.
TEST_F(PointsDrawTest, PolygonInPartsFillsTheSamePixels) {
  // A fixed seed keeps the tangle the same on every run. The points reach 20 pixels past each
  // edge, so edges also leave the target.
  std::mt19937 random(14);
  std::uniform_int_distribution<int> across(-20, target.width + 20);
  std::uniform_int_distribution<int> down(-20, target.height + 20);
  std::vector<XPoint> tangle(1000);
  for (XPoint& p : tangle)
    p = {static_cast<short>(across(random)), static_cast<short>(down(random))};
  XRectangle clip[2] = {{30, 20, 150, 100}, {200, 150, 120, 90}};
  for (bool clipped : {false, true}) {
    // Sets up DrawPixmapGC, fills the tangle in parts of at most `most` points, and returns every
    // pixmap pixel for comparison.
    auto fill = [&](size_t most) {
      target.Clear();
      SetDrawColour(PixelTable[2]);
      SetDrawFunction(GXcopy);
      XSetFillRule(target.display, DrawPixmapGC, EvenOddRule);
      // Two separate clip rectangles on the GC, so the parts must respect a clip that was already
      // set.
      if (clipped) XSetClipRectangles(target.display, DrawPixmapGC, 0, 0, clip, 2, Unsorted);
      FillEvenOddPolygon(target.pixmap, DrawPixmapGC, tangle, most);
      // The clip is removed after every fill so it does not stay on the shared GC.
      XSetClipMask(target.display, DrawPixmapGC, None);
      target.Sync();
      return target.AllPixels(target.pixmap);
    };
    // A part size equal to the point count fills the whole tangle in one part; this is the
    // reference.
    const auto whole = fill(tangle.size());
    // Checks that the reference fill covers enough pixels for the comparisons to mean something.
    ASSERT_GT(std::count(whole.begin(), whole.end(), PixelTable[2]), 1000);
    // Part sizes from 3 points up to one less than the whole.
    for (size_t most : {3, 4, 17, 100, 999}) {
      SCOPED_TRACE(std::string(clipped ? "clipped, " : "") + "parts of " + std::to_string(most));
      EXPECT_TRUE(fill(most) == whole);
    }
  }
}

// More points than one request carries: the same pixels as the few points
// of the same outline, handles on them all, and no X error.
TEST_F(PointsDrawTest, PolygonsAndStrokesOfMillionsOfPointsDrawTheirShape) {
  // Lets XErrorCount below report any X error raised while drawing.
  CountXErrors();
  // The fifth corner repeats the first, so side s runs from corners[s] to corners[s + 1].
  const int corners[5][2] = {{40, 30}, {300, 30}, {300, 250}, {40, 250}, {40, 30}};
  // The box's outline with `perSide` points on each side from the top-left
  // corner round, back to that corner when closed.
  struct Outline {
    XPoint* points;
    int count;
  };
  auto outline = [&](int perSide, bool closed) {
    // Four sides of perSide points each, plus the repeated start point when closed.
    const int count = 4 * perSide + (closed ? 1 : 0);
    XPoint* points = new XPoint[count];
    for (int i = 0; i < 4 * perSide; i++) {
      const int* a = corners[i / perSide];
      const int* b = corners[i / perSide + 1];
      const int k = i % perSide;
      // Point k of a side lies k/perSide of the way along it. With perSide 2, i = 1 is side 0, k =
      // 1, giving x = 40 + 260 * 1 / 2 = 170, y = 30. The product is formed in long long so it
      // cannot overflow int however many points a side has.
      points[i] = {static_cast<short>(a[0] + (b[0] - a[0]) * static_cast<long long>(k) / perSide),
                   static_cast<short>(a[1] + (b[1] - a[1]) * static_cast<long long>(k) / perSide)};
    }
    // Only the stroke is closed by hand, since a freehand stroke draws no edge back to its first
    // point.
    if (closed) points[count - 1] = points[0];
    return Outline{points, count};
  };
  // Clears, draws at zoom 1 without offsets, and returns the pixels of both targets.
  auto drawn = [&](DrawObject& object) {
    target.Clear();
    object.Draw(1.0f, 0, 0);
    target.Sync();
    return std::make_pair(target.AllPixels(target.window), target.AllPixels(target.pixmap));
  };
  // The total point count comes to about 100000 more than the limit for one polygon request, so
  // drawing must split.
  const int perSide = static_cast<int>(PolygonPointLimit(target.display) / 4) + 25000;
  for (bool stroke : {false, true}) {
    SCOPED_TRACE(stroke ? "freehand" : "filled polygon");
    auto made = [&](Outline o) -> std::unique_ptr<DrawObject> {
      if (stroke)
        return std::make_unique<FreeHand>(40, 30, 260, 220, 2, 3, o.points, o.count, -1);
      return std::make_unique<FilledPoly>(40, 30, 260, 220, 2, o.points, o.count, -1);
    };
    const std::unique_ptr<DrawObject> object = made(outline(perSide, stroke));
    const auto many = drawn(*object);
    EXPECT_EQ(XErrorCount(), 0);
    // The stroke only has to leave a visible outline. The polygon must fill its whole 260 x 220
    // box.
    if (stroke) EXPECT_GT(Green(target.pixmap, 0, 0, target.width, target.height), 4 * 200);
    else EXPECT_EQ(Green(target.pixmap, 40, 30, 260, 220), 260 * 220);
    // With perSide 1 the outline is just the corners, so both drawings must be pixel for pixel the
    // same.
    EXPECT_TRUE(many == drawn(*made(outline(1, stroke))));
    if (!stroke) continue;
    // A handle on every point (the polygon's are the same code).
    object->selection = 1;
    object->DrawHandles(1.0f);
    target.Sync();
    EXPECT_EQ(XErrorCount(), 0);
    // Handles drawn in palette entry 1 along the 260-pixel top side alone cover at least 260 x 8
    // pixels.
    EXPECT_GT(target.CountAll(target.pixmap, PixelTable[1]), 260 * 8);
  }
}

TEST_F(PointsDrawTest, ShapeClosesOnlyThePolygon) {
  SetDrawColour(PixelTable[2]);
  SetLineAttr(1, 0, 0);
  const std::initializer_list<std::pair<int, int>> triangle = {{20, 20}, {120, 20}, {120, 100}};
  FreeHand stroke(0, 0, 0, 0, 5, 9, Points(triangle), 3, -1);
  stroke.DrawShape(0, 0, 1.0f);
  target.Sync();
  // (70, 60) lies on the line from (120, 100) back to (20, 20): 20 + 50 x 0.8 = 60.
  EXPECT_EQ(target.At(target.pixmap, 70, 60), target.white);  // on the closing edge
  FilledPoly filled(0, 0, 0, 0, 5, Points(triangle), 3, -1);
  filled.DrawShape(0, 0, 1.0f);
  target.Sync();
  EXPECT_EQ(target.At(target.pixmap, 70, 60), PixelTable[2]);
  // (100, 40) is inside the triangle, so it must stay white.
  EXPECT_EQ(target.At(target.pixmap, 100, 40), target.white);  // an outline, not a fill
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[5]), 0);
}

TEST(PointsHitTest, NearASegment) {
  FreeHand stroke(10, 10, 100, 0, 0, 4, Points({{10, 10}, {110, 10}}), 2, -1);
  PolyLines poly(10, 10, 100, 0, 0, 4, 2, Points({{10, 10}, {110, 10}}), 2, -1);
  struct Case {
    int px, py, hit;
  } cases[] = {{60, 17, 1}, {60, 18, 0}, {60, 3, 1}, {113, 10, 0}, {7, 10, 0}, {10, 10, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(stroke.Contains(c.px, c.py), c.hit) << c.px << "," << c.py;
    EXPECT_EQ(poly.Contains(c.px, c.py), c.hit) << c.px << "," << c.py;
  }
  // A vertical segment and a repeated point.
  FreeHand bend(0, 0, 0, 0, 0, 0, Points({{50, 50}, {50, 50}, {50, 150}}), 3, -1);
  // With width 0 the reach is 5. The zero-length first segment must not stop the vertical one from
  // being tested.
  EXPECT_EQ(bend.Contains(55, 100), 1);
  EXPECT_EQ(bend.Contains(56, 100), 0);
  // 6 past the lower end, so it misses.
  EXPECT_EQ(bend.Contains(50, 156), 0);
}

TEST(PointsHitTest, InsideByCrossingParity) {
  FilledPoly square(100, 100, 100, 100, 0, Points(kSquare), 4, -1);
  struct Case {
    int px, py, hit;
  } cases[] = {
      {150, 120, 1},
      {150, 97, 0},   // inside the padded box, no crossing
      {50, 50, 0},    // outside the box
      {150, 150, 0},  // the way from the origin passes through a corner counted twice
      {199, 180, 1},
      {0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(square.Contains(c.px, c.py), c.hit) << c.px << "," << c.py;
  // On y 0 a horizontal edge lies along the way from the origin: no hit.
  FilledPoly top(0, 0, 100, 50, 0, Points({{0, 0}, {100, 0}, {100, 50}, {0, 50}}), 4, -1);
  EXPECT_EQ(top.Contains(50, 0), 0);
  // On x 0 the crossing is measured along y (no division by 0).
  FilledPoly peak(-10, 10, 20, 30, 0, Points({{-10, 10}, {10, 10}, {0, 40}}), 3, -1);
  EXPECT_EQ(peak.Contains(0, 20), 1);
  EXPECT_EQ(peak.Contains(0, 7), 0);
}

TEST(PointsMoveTest, MoveAndSwapCarryThePoints) {
  PolyLines poly(10, 20, 30, 40, 3, 2, 1, Points({{10, 20}, {40, 60}, {32767, -32768}}), 3, -1);
  // Move shifts the bounds and every point; width and height stay the same.
  poly.Move(5, -3);
  EXPECT_EQ((std::vector<int>{poly.x, poly.y, poly.width, poly.height}),
            (std::vector<int>{15, 17, 30, 40}));
  // Points are 16-bit and wrap.
  EXPECT_EQ(Coordinates(poly), (std::vector<int>{15, 17, 45, 57, -32764, 32765}));

  StateRecord given;
  given.x = 35;  // 20 more
  given.y = 17;
  given.fcolor = 6;
  given.linewidth = 9;
  // Returns the old state in a record owned by the caller. Points move by the change in x and y:
  // +20 and 0.
  std::unique_ptr<StateRecord> previous(poly.SwapState(&given));
  EXPECT_EQ((std::vector<int>{previous->x, previous->y, previous->fcolor, previous->linewidth}),
            (std::vector<int>{15, 17, 3, 2}));
  EXPECT_EQ((std::vector<int>{poly.x, poly.y, poly.fcolor, poly.linewidth, poly.width}),
            (std::vector<int>{35, 17, 6, 9, 30}));
  EXPECT_EQ(Coordinates(poly), (std::vector<int>{35, 17, 65, 57, -32744, 32765}));

  // A filled polygon keeps its line width.
  FilledPoly filled(0, 0, 10, 10, 1, Points({{0, 0}, {10, 10}}), 2, -1);
  previous.reset(filled.SwapState(&given));
  // A filled polygon reports and keeps a line width of 0; its points shift by (35, 17) from x and
  // y 0.
  EXPECT_EQ(previous->linewidth, 0);
  EXPECT_EQ((std::vector<int>{filled.x, filled.y, filled.fcolor, filled.linewidth}),
            (std::vector<int>{35, 17, 6, 0}));
  EXPECT_EQ(Coordinates(filled), (std::vector<int>{35, 17, 45, 27}));
}

TEST(PointsCloneTest, CopiesThePoints) {
  PolyLines poly(1, 2, 3, 4, 5, 6, 2, Points({{7, 8}, {9, 10}}), 2, 33);
  poly.position = 12;
  poly.selection = 1;
  poly.Hide();
  std::unique_ptr<PolyLines> copy(poly.Clone());
  // Changing the copy's points leaves the original's alone, so the points array is duplicated.
  copy->points[0].x = 99;
  EXPECT_EQ(poly.points[0].x, 7);
  EXPECT_EQ(Coordinates(*copy), (std::vector<int>{99, 8, 9, 10}));
  // Type codes are 20, 9 and 18 for the three classes. The copy keeps number 33 but has position
  // 0, no selection and is visible, although the original was positioned, selected and hidden.
  EXPECT_EQ((std::vector<int>{copy->GetType(), copy->x, copy->y, copy->width, copy->height,
                              copy->fcolor, copy->linewidth, copy->linestyle, copy->number,
                              copy->position, copy->selection, copy->visible}),
            (std::vector<int>{20, 1, 2, 3, 4, 5, 6, 2, 33, 0, 0, 1}));
  FreeHand stroke(1, 2, 3, 4, 5, 6, nullptr, 0, 34);
  std::unique_ptr<FreeHand> strokeCopy(stroke.Clone());
  EXPECT_EQ(strokeCopy->GetType(), 9);
  EXPECT_EQ(strokeCopy->PointCount(), 0);
  FilledPoly filled(1, 2, 3, 4, 5, Points({{7, 8}}), 1, 35);
  std::unique_ptr<FilledPoly> filledCopy(filled.Clone());
  EXPECT_EQ(filledCopy->GetType(), 18);
  EXPECT_EQ(Coordinates(*filledCopy), (std::vector<int>{7, 8}));
}

TEST(PointsOutputTest, Elements) {
  PolyLines poly(10, 20, 30, 40, 3, 2, 4, Points({{10, 20}, {40, 60}, {25, -5}}), 3, -1);
  poly.position = 6;
  const std::string polyText =
      "<POLYLINES x=10 y=20 width=30 height=40 fcolor=3 count=3 linewidth=2 linestyle=4 "
      "position=6>\n<pt x=10 y=20></pt>\n<pt x=40 y=60></pt>\n<pt x=25 y=-5></pt>\n</POLYLINES>\n";
  // Both writers give the same element: attributes first, then one pt per point.
  EXPECT_EQ(WrittenText([&](FILE* f) { poly.Write(f); }), polyText);
  EXPECT_EQ(WrittenText([&](FILE* f) { poly.WriteTemplate(f); }), polyText);
  FreeHand stroke(1, 2, 0, 0, 4, 5, Points({{1, 2}}), 1, -1);
  // No linestyle attribute for a freehand stroke.
  EXPECT_EQ(WrittenText([&](FILE* f) { stroke.Write(f); }),
            "<FREEHAND x=1 y=2 width=0 height=0 fcolor=4 count=1 linewidth=5 position=0>\n"
            "<pt x=1 y=2></pt>\n</FREEHAND>\n");
  FilledPoly empty(1, 2, 3, 4, 5, nullptr, 0, -1);
  // A filled polygon writes linewidth=0. An empty one still writes its element in a template.
  EXPECT_EQ(WrittenText([&](FILE* f) { empty.WriteTemplate(f); }),
            "<FILLEDPOLY x=1 y=2 width=3 height=4 fcolor=5 count=0 linewidth=0 position=0>\n"
            "</FILLEDPOLY>\n");
}

TEST(PointsOutputTest, PostScript) {
  PaperHeight = 842;
  auto three = [] { return Points({{10, 20}, {40, 60}, {25, 842}}); };
  FreeHand stroke(0, 0, 0, 0, 3, 2, three(), 3, -1);
  // y is flipped against PaperHeight: 842 - 20 = 822, 842 - 60 = 782, 842 - 842 = 0. Solid lines
  // get round caps and joins.
  EXPECT_EQ(WrittenText([&](FILE* f) { stroke.WritePostScript(f); }),
            "[] 0 setdash \n newpath 10 822 moveto c3 1 setlinecap 1 setlinejoin 2 setlinewidth "
            "40 782 lineto 25 0 lineto stroke\n");
  struct Case {
    int style;
    const char* text;
  } cases[] = {
      {0, "[] 0 setdash\nnewpath 10 822 moveto c3 1 setlinecap 1 setlinejoin 2 setlinewidth "
          "40 782 lineto 25 0 lineto stroke\n"},
      {2, "[4 4] 0 setdash\nnewpath 10 822 moveto c3 0 setlinecap 2 setlinewidth "
          "40 782 lineto 25 0 lineto stroke\n"},
      // No dash of its own: solid, whatever the line before it used.
      {7, "[] 0 setdash\nnewpath 10 822 moveto c3 0 setlinecap 2 setlinewidth 40 782 lineto 25 0 "
          "lineto stroke\n"},
  };
  for (const Case& c : cases) {
    PolyLines poly(0, 0, 0, 0, 3, 2, c.style, three(), 3, -1);
    EXPECT_EQ(WrittenText([&](FILE* f) { poly.WritePostScript(f); }), c.text) << c.style;
  }
  PaperHeight = 792;
  FilledPoly filled(0, 0, 0, 0, 3, three(), 3, -1);
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.WritePostScript(f); }),
            "[] 0 setdash\nnewpath 10 772 moveto c3 1 setlinecap 1 setlinejoin 0 setlinewidth "
            "40 732 lineto 25 -50 lineto closepath eofill\n");
  FilledPoly empty(0, 0, 0, 0, 3, nullptr, 0, -1);
  PolyLines none(0, 0, 0, 0, 3, 2, 1, nullptr, 0, -1);
  // Objects with no points write nothing.
  EXPECT_EQ(WrittenText([&](FILE* f) {
              empty.WritePostScript(f);
              none.WritePostScript(f);
            }),
            "");
}

TEST(PointsEncodeTest, RecordsNameTheLinesThatCarriedTheSegments) {
  int length = 0;
  auto five = [] { return Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}); };
  FreeHand stroke(0, 0, 4, 4, 6, 3, five(), 5, 40);
  std::unique_ptr<MessageRecord> record(stroke.Encode(2, &length));
  EXPECT_EQ(length, 56);
  // Word 12 is 3 as in other object records, 20 the number, 24 the type code GetType returns, and
  // 32 the value passed to Encode. Byte 36 holds fcolor and 44 the line width.
  EXPECT_EQ(record->bytes, RecordWords(56, {{12, 3}, {20, 40}, {24, 9}, {32, 2}, {36, 6},
                                            {44, 3}, {48, 35}, {52, 39}}));
  PolyLines poly(0, 0, 4, 4, 6, 3, 2, five(), 5, 40);
  record.reset(poly.Encode(2, &length));
  EXPECT_EQ(length, 60);
  // Only the polyline record carries its line style, at byte 40.
  EXPECT_EQ(record->bytes, RecordWords(60, {{12, 3}, {20, 40}, {24, 20}, {32, 2}, {36, 6},
                                            {40, 2}, {44, 3}, {48, 35}, {52, 39}}));
  FilledPoly filled(0, 0, 4, 4, 6, five(), 5, 40);
  record.reset(filled.Encode(2, &length));
  EXPECT_EQ(length, 60);
  // No line width in the filled polygon's record.
  EXPECT_EQ(record->bytes, RecordWords(60, {{12, 3}, {20, 40}, {24, 18}, {32, 2}, {36, 6},
                                            {48, 35}, {52, 39}, {56, 6}}));
}

}  // namespace
