// Lines, arrow heads and arrows: drawing at any zoom with and without
// heads, handles, hit tests, state, elements, PostScript and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/Arrow.h"
#include "objects/ArrowHead.h"
#include "objects/DrawContext.h"
#include "objects/Line.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/ShapeProbes.h"

namespace {

// Line(x, y, width, height, ori, fcolor, linewidth, linestyle, arrowstyle, direction).
Line MakeLine(int x, int y, int w, int h, int ori, int lw, int ls, int as, int dir = 0) {
  // Every test line has colour 4, which is why Blue and Row look for PixelTable[4]; the number
  // argument is -1, and the Clone test shows the eleventh argument lands in number.
  return Line(x, y, w, h, ori, 4, lw, ls, as, dir, -1, 0, 0);
}

// Each test opens a fresh DrawTarget and draws into its window and its pixmap.
class LineDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(target.Open()); }
  void TearDown() override { target.Close(); }
  int Blue(Drawable d, int x, int y, int w, int h) {
    return target.Count(d, x, y, w, h, PixelTable[4]);
  }
  // Row returns one character per pixel, '#' for the line colour and '.' for any other, which the
  // dash expectations below are written against.
  std::string Row(int x, int y, int n) {
    return PixelRun(target, target.pixmap, x, y, n, PixelTable[4]);
  }
  DrawTarget target;
};

TEST_F(LineDrawTest, PlainLinesOnBothTargetsAtZoomOneAndTwo) {
  Line line = MakeLine(20, 50, 100, 0, 1, 1, 0, 0);
  line.Draw(1.0f, 0, 0);
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    // x 21 to 119 is 99 blue pixels, and the second check shows no blue pixel lies outside row 50.
    EXPECT_EQ(Blue(d, 21, 50, 99, 1), 99);
    EXPECT_EQ(Blue(d, 0, 0, target.width, target.height), Blue(d, 0, 50, target.width, 1));
  }
  // At zoom 2 the offsets come before the truncation and the width doubles.
  target.Clear();
  line.Draw(2.0f, 5, 7);  // (45, 107) to (245, 107), 2 wide
  target.Sync();
  // x 50 to 239 is 190 columns, and the 2-wide line about y 107 fills rows 106 and 107, giving 380
  // pixels; rows 105 and 108 stay empty.
  EXPECT_EQ(Blue(target.pixmap, 50, 106, 190, 2), 380);
  EXPECT_EQ(Blue(target.pixmap, 0, 105, target.width, 1), 0);
  EXPECT_EQ(Blue(target.pixmap, 0, 108, target.width, 1), 0);
}

TEST_F(LineDrawTest, DiagonalFollowsOriAndNegativeSizes) {
  struct Case {
    int x, y, w, h, ori;
  } cases[] = {
      {20, 20, 60, 60, 0},    // (20, 80) to (80, 20)
      {80, 20, -60, 60, 1},   // (80, 20) to (20, 80)
      {20, 80, 60, -60, 1},   // (20, 80) to (80, 20)
  };
  // Each case describes the same segment from (20, 80) to (80, 20), so (50, 50) is blue while (30,
  // 30) and (70, 70) on the other diagonal stay white.
  for (const Case& c : cases) {
    target.Clear();
    MakeLine(c.x, c.y, c.w, c.h, c.ori, 1, 0, 0).Draw(1.0f, 0, 0);
    target.Sync();
    EXPECT_EQ(target.At(target.pixmap, 50, 50), PixelTable[4]) << c.x << "," << c.w;
    EXPECT_EQ(target.At(target.pixmap, 30, 30), target.white);
    EXPECT_EQ(target.At(target.pixmap, 70, 70), target.white);
  }
}

TEST_F(LineDrawTest, WidthsAtZoom) {
  Line zero = MakeLine(20, 50, 100, 0, 1, 0, 0, 0);
  zero.Draw(1.0f, 0, 0);  // the stored width, 0 included
  // PixmapLineWidth reads the width left in the drawing GC, so this checks what Draw set and not
  // what reached the screen.
  EXPECT_EQ(PixmapLineWidth(target), 0);
  Line thin = MakeLine(20, 50, 100, 0, 1, 1, 0, 0);
  thin.Draw(0.5f, 0, 0);  // trunc(0.5) raised to 1
  EXPECT_EQ(PixmapLineWidth(target), 1);
  target.Clear();
  Line negative = MakeLine(20, 50, 100, 0, 1, -3, 0, 0);
  negative.Draw(1.0f, 0, 0);  // X would read -3 as a huge width
  target.Sync();
  EXPECT_EQ(PixmapLineWidth(target), 0);
  // Rows 0 to 39 stay free of blue, so the negative width did not become a wide stroke reaching up
  // from y 50.
  EXPECT_EQ(Blue(target.pixmap, 0, 0, target.width, 40), 0);
}

TEST_F(LineDrawTest, NothingForZeroSizeOrUnknownArrowStyle) {
  // Zero-size lines draw nothing with or without a head. Arrow styles 4 and -1 draw nothing on
  // screen at zoom 1 or 2, though PostScriptBodies shows WritePostScript still writes their body.
  MakeLine(50, 50, 0, 0, 1, 3, 0, 0).Draw(1.0f, 0, 0);
  MakeLine(50, 50, 0, 0, 1, 3, 0, 1).Draw(1.0f, 0, 0);
  MakeLine(50, 50, 100, 10, 1, 3, 0, 4).Draw(1.0f, 0, 0);
  MakeLine(50, 50, 100, 10, 1, 3, 0, -1).Draw(2.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, target.white), target.width * target.height);
  EXPECT_EQ(target.CountAll(target.window, target.white), target.width * target.height);
}

TEST_F(LineDrawTest, DashesStartAtTheFirstBoxPointWhateverTheDirection) {
  // The direction swaps the end the line runs from, yet the dash phase is taken from the box's
  // first point at x 10 in both cases.
  for (int dir : {0, 1}) {
    target.Clear();
    MakeLine(10, 30, 40, 0, 1, 1, 1, 0, dir).Draw(1.0f, 0, 0);
    target.Sync();
    // Offset 5 in a period of 4 starts one pixel into a dash, so two marks come before the first
    // gap.
    EXPECT_EQ(Row(10, 30, 12), "##.###.###.#") << dir;  // {3, 1} from offset 5
  }
  // Drawn from right to left, the pattern starts at the right end (the
  // first pixel whose centre lies on the line is x 49).
  target.Clear();
  MakeLine(50, 30, -40, 0, 1, 1, 1, 0).Draw(1.0f, 0, 0);
  target.Sync();
  // Row 38 to 49 read backwards starts at x 49.
  std::string run = Row(38, 30, 12);
  std::reverse(run.begin(), run.end());
  EXPECT_EQ(run, "##.###.###.#");
}

TEST_F(LineDrawTest, FarOffLinesDoNotWrapOntoThePage) {
  // 40000 would wrap to -25536 in X's 16-bit coordinates.
  MakeLine(30000, 100, 10000, 0, 1, 1, 0, 0).Draw(1.0f, 0, 0);
  // At zoom 2 this vertical line covers y 40000 to 80000, entirely beyond the 16-bit range, so it
  // must not appear either.
  MakeLine(300, 20000, 0, 20000, 1, 1, 0, 0).Draw(2.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, target.white), target.width * target.height);
  // A line reaching past the range on both sides still crosses the page.
  MakeLine(-40000, 100, 80000, 0, 1, 1, 0, 0).Draw(1.0f, 0, 0);
  target.Sync();
  // The line runs from x -40000 to 40000, so every pixel of row 100 must be blue.
  EXPECT_EQ(Blue(target.pixmap, 0, 100, target.width, 1), target.width);
}

TEST_F(LineDrawTest, HeadsAtEitherEndAndTheLengthTest) {
  // (100, 100) to (200, 100), width 2: the head at the end has its base at
  // x 194, the one at the start at x 105, both reaching 3 above the shaft.
  struct Case {
    int style;
    bool atEnd, atStart;
  } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
  for (const Case& c : cases) {
    target.Clear();
    MakeLine(100, 100, 100, 0, 1, 2, 0, c.style).Draw(1.0f, 0, 0);
    target.Sync();
    // The shaft check covers x 110 to 189 in rows 99 and 100, 80 by 2 pixels, so 160 means the
    // shaft is drawn once, whatever the style.
    EXPECT_EQ(Blue(target.pixmap, 110, 99, 80, 2), 160) << c.style;  // the shaft, once
    EXPECT_EQ(Blue(target.pixmap, 190, 94, 12, 4) > 0, c.atEnd) << c.style;
    EXPECT_EQ(Blue(target.pixmap, 99, 94, 12, 4) > 0, c.atStart) << c.style;
    // The band above the middle of the shaft stays empty: heads reach only near their own end.
    EXPECT_EQ(Blue(target.pixmap, 110, 94, 80, 4), 0);
  }
  // A line not longer than 3 head widths is not drawn at all.
  target.Clear();
  // Length 6 equals 3 head widths of 2, which is not longer, so the line is skipped.
  MakeLine(100, 100, 6, 0, 1, 2, 0, 1).Draw(1.0f, 0, 0);
  // Linewidth 0 counts as a head width of 2, so this 6-long vertical line with both heads is
  // skipped too.
  MakeLine(100, 150, 0, -6, 1, 0, 0, 3).Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, target.white), target.width * target.height);
  // Length 7 is past the limit of 6, so the line and its head appear.
  MakeLine(100, 100, 7, 0, 1, 2, 0, 1).Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_GT(Blue(target.pixmap, 95, 95, 20, 10), 0);
}

TEST_F(LineDrawTest, DashedShaftSolidHead) {
  MakeLine(50, 100, 200, 0, 1, 2, 2, 1).Draw(1.0f, 0, 0);
  target.Sync();
  // Row 100 from x 60 to 179 holds both gaps and marks, so linestyle 2 dashes the shaft.
  EXPECT_NE(Row(60, 100, 120).find('.'), std::string::npos);
  EXPECT_NE(Row(60, 100, 120).find('#'), std::string::npos);
  // The flank stroke at x 244 from y 97 to 102, 2 wide, without gaps.
  EXPECT_EQ(Blue(target.pixmap, 243, 98, 2, 4), 8);
}

// Shaft and head scale as a plain line's width does: the width at 100%
// (at least 2) times the zoom, at least 1.
TEST_F(LineDrawTest, ZoomedHeadsScaleWithTheLineWidth) {
  struct Case {
    int linewidth;
    float zoom;
    int drawn;
  } cases[] = {{8, 0.5f, 4}, {2, 1.0f, 2}, {2, 1.5f, 3}, {2, 2.0f, 4},
               {1, 2.0f, 4}, {1, 0.5f, 1}, {0, 3.0f, 6}, {5, 0.25f, 1}};
  // Worked widths: 8 at 0.5 is 4; 1 is raised to 2 before zooming, giving 4 at 2.0 and 1 at 0.5; 0
  // becomes 2, giving 6 at 3.0; 5 at 0.25 truncates 1.25 to 1.
  for (const Case& c : cases) {
    target.Clear();
    // From (20, 30) to (80, 30) at 100%, with offsets (10, 5).
    MakeLine(20, 30, 60, 0, 1, c.linewidth, 0, 1).Draw(c.zoom, 10, 5);
    target.Sync();
    // Screen positions are trunc(coordinate times zoom) plus the offset; at zoom 1.5, y is 45 + 5
    // = 50, the tail x 30 + 10 = 40 and the tip 120 + 10 = 130.
    const int y = static_cast<int>(30 * c.zoom) + 5;
    const int tail = static_cast<int>(20 * c.zoom) + 10, tip = static_cast<int>(80 * c.zoom) + 10;
    EXPECT_EQ(PixmapLineWidth(target), c.drawn) << c.linewidth << " at " << c.zoom;
    // Across the shaft's middle: as many rows as the width.
    EXPECT_EQ(Blue(target.pixmap, (tail + tip) / 2, 0, 1, target.height), c.drawn)
        << c.linewidth << " at " << c.zoom;
    // The head is about 2.4 widths across its base, 2.6 long.
    int rows = 0;
    // Count the rows with blue in the 3 widths just before the tip, which is where the head lies.
    for (int row = 0; row < target.height; row++)
      if (Blue(target.pixmap, tip - 3 * c.drawn, row, 3 * c.drawn, 1) > 0) ++rows;
    // A head of about 2.4 widths across needs at least 2w+1 rows, and the stroke width allows at
    // most 4w+2.
    EXPECT_GE(rows, 2 * c.drawn + 1) << c.linewidth << " at " << c.zoom;
    EXPECT_LE(rows, 4 * c.drawn + 2) << c.linewidth << " at " << c.zoom;
    // Above the head's reach nothing is blue, so no stroke spills upwards.
    EXPECT_EQ(Blue(target.pixmap, 0, 0, target.width, y - 3 * c.drawn - 2), 0);
  }
}

TEST_F(LineDrawTest, ArrowIsSolidWithOneHeadAtTheEnd) {
  Arrow arrow(50, 100, 200, 0, 1, 4, 2, 3, 0, -1);
  // Even with arrowstyle 0 the arrow draws its head at the end.
  arrow.arrowstyle = 0;  // as a modification record may leave it
  arrow.Draw(1.0f, 0, 0);
  target.Sync();
  // Linestyle 3 is ignored: x 60 to 239 is unbroken.
  EXPECT_EQ(Row(60, 100, 180), std::string(180, '#'));
  EXPECT_EQ(Blue(target.pixmap, 240, 94, 12, 4) > 0, true);  // head at (250, 100)
  EXPECT_EQ(Blue(target.pixmap, 45, 94, 12, 4), 0);
  // Too short for its head: nothing.
  target.Clear();
  Arrow stub(50, 100, 6, 6, 1, 4, 2, 0, 0, -1);
  stub.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, target.white), target.width * target.height);
}

TEST_F(LineDrawTest, HandlesAtTheEndPoints) {
  for (int ori : {0, 1}) {
    Line line = MakeLine(100, 50, 60, 40, ori, 1, 0, 0);
    Arrow arrow(100, 50, 60, 40, ori, 4, 1, 0, 1, -1);
    for (DrawObject* o : {static_cast<DrawObject*>(&line), static_cast<DrawObject*>(&arrow)}) {
      target.Clear();
      // The selection -1 call at zoom 1 must add nothing, since the total of 128 handle pixels is
      // made up only of the two squares drawn at zoom 2.
      o->selection = -1;
      o->DrawHandles(1.0f);
      o->selection = 1;
      o->DrawHandles(2.0f);
      target.Sync();
      for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
        EXPECT_EQ(HandlePixels(target, d), 128);
        // At zoom 2 the box corners are (200, 100) and (320, 180); ori 1 puts handles on the
        // top-left and bottom-right corners, ori 0 on the other two, and each square is checked 4
        // pixels up and to the left of its point.
        if (ori) {
          EXPECT_TRUE(HandleSquareAt(target, d, 196, 96));
          EXPECT_TRUE(HandleSquareAt(target, d, 316, 176));
        } else {
          EXPECT_TRUE(HandleSquareAt(target, d, 316, 96));
          EXPECT_TRUE(HandleSquareAt(target, d, 196, 176));
        }
      }
    }
  }
}

TEST_F(LineDrawTest, ShapeUsesTheGCsAsTheyAre) {
  SetDrawColour(PixelTable[3]);
  SetLineAttr(1, 0, 0);
  // DrawShape takes only the geometry, so the colour and width set just above govern the stroke.
  Line line = MakeLine(10, 10, 50, 20, 0, 9, 3, 3);  // no heads, no width, no style of its own
  line.DrawShape(5, 5, 2.0f);  // (25, 65) to (125, 25)
  target.Sync();
  // (75, 45) is the midpoint of (25, 65) and (125, 25).
  EXPECT_EQ(target.At(target.pixmap, 75, 45), PixelTable[3]);
  EXPECT_EQ(target.At(target.window, 75, 45), PixelTable[3]);
  // No pixel has the line's own colour 4, and the GC still has width 1 rather than 9.
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[4]), 0);
  EXPECT_EQ(PixmapLineWidth(target), 1);
}

TEST(ArrowHeadTest, WorkedHeads) {
  struct Case {
    HeadPoint tail, tip;
    int w;
    double px, py;
    HeadPoint q1, q2, base;
  } cases[] = {
      {{100, 100}, {200, 100}, 2, 194.80, 100.0, {194, 102}, {194, 97}, {194, 100}},
      {{100, 100}, {100, 200}, 2, 100.0, 194.80, {102, 194}, {97, 194}, {100, 194}},
      {{100, 300}, {200, 100}, 4, 195.35, 109.30, {199, 111}, {191, 107}, {195, 109}},
      {{0, 0}, {100, 0}, 2, 94.80, 0.0, {94, 2}, {94, -2}, {94, 0}},
      {{50, 50}, {50, 50}, 3, 50.0, 50.0, {53, 50}, {46, 50}, {50, 50}},  // no shaft
      {{100, 100}, {200, 100}, 0, 200.0, 100.0, {200, 100}, {200, 100}, {200, 100}},
  };
  for (const Case& c : cases) {
    // The head is 2.6 widths long and 2.4 wide: for w 2 the base point is 5.2 before x 200, at
    // 194.8, with corners 2.4 either side. Coordinates are truncated toward zero, as the q2 y of
    // -2 from -2.4 in the fourth case shows. With no shaft the head lies across x, and width 0
    // collapses every point onto the tip.
    ArrowHeadShape head = ArrowHead(c.tail, c.tip, c.w);
    EXPECT_NEAR(head.px, c.px, 0.005) << c.tip.x << "," << c.tip.y;
    EXPECT_NEAR(head.py, c.py, 0.005);
    EXPECT_EQ(head.q1.x, c.q1.x);
    EXPECT_EQ(head.q1.y, c.q1.y);
    EXPECT_EQ(head.q2.x, c.q2.x);
    EXPECT_EQ(head.q2.y, c.q2.y);
    EXPECT_EQ(head.base.x, c.base.x);
    EXPECT_EQ(head.base.y, c.base.y);
  }
  // Strokes Q2-E, Q2-P', E-Q1, Q1-Q2, Q2-E.
  ArrowHeadShape head = ArrowHead({100, 100}, {200, 100}, 2);
  // The second stroke runs from Q2 to the base point P'.
  const long long expected[5][4] = {{194, 97, 200, 100}, {194, 97, 194, 100}, {200, 100, 194, 102},
                                    {194, 102, 194, 97}, {194, 97, 200, 100}};
  for (int i = 0; i < 5; i++) {
    const Segment& s = head.strokes[i];
    EXPECT_EQ((std::vector<long long>{s.x1, s.y1, s.x2, s.y2}),
              (std::vector<long long>(expected[i], expected[i] + 4)))
        << i;
  }
}

TEST(LineHitTest, NearTheDiagonalOfThePaddedBox) {
  struct Case {
    int x, y, w, h, ori, px, py, hit;
  } cases[] = {
      // Horizontal, width 2: the diagonal (95, 95)-(205, 105), tolerance 6.
      {100, 100, 100, 0, 1, 150, 104, 1},
      {100, 100, 100, 0, 1, 150, 106, 1},
      {100, 100, 100, 0, 1, 150, 107, 0},
      {100, 100, 100, 0, 1, 210, 105, 0},  // beyond the end
      // Rising lines run from the upper right to the lower left of the box.
      {200, 100, -100, 50, 1, 150, 125, 1},
      {200, 100, -100, 50, 1, 110, 105, 0},
      {100, 100, 100, 50, 0, 110, 145, 1},
      {100, 100, 100, 50, 1, 110, 145, 0},
      {100, 100, 100, 50, 1, 110, 104, 1},
  };
  // Horizontal case: the diagonal has y 100 at x 150, so 104 and 106 are within the tolerance of 6
  // while 107 misses. For the 100 by 50 boxes, ori 0 joins the lower left to the upper right and
  // ori 1 the other corners, so the same point hits only one of them.
  for (const Case& c : cases) {
    Line line = MakeLine(c.x, c.y, c.w, c.h, c.ori, 2, 0, 0);
    EXPECT_EQ(line.Contains(c.px, c.py), c.hit) << c.x << " " << c.w << " " << c.ori << " ("
                                                << c.px << ", " << c.py << ")";
  }
  // The box of a line lying on the top edge is clamped to the page: its
  // diagonal starts at y 0.
  Line edge = MakeLine(0, 0, 100, 0, 1, 2, 0, 0);
  EXPECT_EQ(edge.Contains(50, 3), 1);
}

TEST(ArrowBoxTest, LineWidthWidensOnlyANonNegativeHeight) {
  struct Case {
    int h, lw;
    int x1, y1, x2, y2;
  } cases[] = {{20, 3, 95, 92, 155, 128}, {-20, 3, 95, 75, 155, 105}, {0, 10, 95, 85, 155, 115}};
  // x always pads by 5, giving 95 to 155. A height of 20 pads by 5 plus the width, giving 100-8 to
  // 120+8 = 92 to 128, and a height of 0 with width 10 gives 85 to 115. A height of -20 spans 80
  // to 100 and pads by 5 alone, giving 75 to 105.
  for (const Case& c : cases) {
    Arrow arrow(100, 100, 50, c.h, 1, 0, c.lw, 0, 0, -1);
    int x1, y1, x2, y2;
    arrow.GetBBox(&x1, &y1, &x2, &y2);
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{c.x1, c.y1, c.x2, c.y2}))
        << c.h;
  }
  // Contains follows the diagonal of that box: for a horizontal arrow of
  // width 20 it runs from (95, 75) to (205, 125).
  Arrow arrow(100, 100, 100, 0, 1, 0, 20, 0, 0, -1);
  Line line = MakeLine(100, 100, 100, 0, 1, 20, 0, 0);
  // At x 100 the arrow's diagonal is near y 77, so (100, 76) hits.
  EXPECT_EQ(arrow.Contains(100, 76), 1);
  // The line's box ignores its width, so its diagonal stays near y 95 here and misses.
  EXPECT_EQ(line.Contains(100, 76), 0);
}

TEST(LineStateTest, SwapAndClone) {
  Line line(10, 20, 30, 40, 0, 5, 6, 2, 3, 1, 77, 8, 9);
  StateRecord given;
  given.x = 1;
  given.y = 2;
  given.width = -3;
  given.height = 4;
  given.fcolor = 7;
  given.linewidth = 11;
  // SwapState installs x, y, width, height, fcolor and linewidth from the record and returns the
  // old ones in a new record, which the test owns.
  std::unique_ptr<StateRecord> previous(line.SwapState(&given));
  EXPECT_EQ((std::vector<int>{previous->x, previous->y, previous->width, previous->height,
                              previous->fcolor, previous->linewidth}),
            (std::vector<int>{10, 20, 30, 40, 5, 6}));
  EXPECT_EQ((std::vector<int>{line.x, line.y, line.width, line.height, line.fcolor, line.linewidth}),
            (std::vector<int>{1, 2, -3, 4, 7, 11}));
  // ori, direction, arrowstyle and linestyle are not part of the swap.
  EXPECT_EQ((std::vector<int>{line.ori, line.direction, line.arrowstyle, line.linestyle}),
            (std::vector<int>{0, 1, 3, 2}));

  line.position = 12;
  line.selection = 1;
  line.Hide();
  std::unique_ptr<Line> copy(line.Clone());
  // The copy takes the swapped geometry, but position and selection are 0 and visible is 1 despite
  // Hide, and extra1 and extra2 are 0 although the constructor got 8 and 9.
  EXPECT_EQ(copy->GetType(), 1);
  EXPECT_EQ((std::vector<int>{copy->x, copy->y, copy->width, copy->height, copy->ori, copy->fcolor,
                              copy->linewidth, copy->linestyle, copy->arrowstyle, copy->direction,
                              copy->number, copy->extra1, copy->extra2, copy->position,
                              copy->selection, copy->visible}),
            (std::vector<int>{1, 2, -3, 4, 0, 7, 11, 2, 3, 1, 77, 0, 0, 0, 0, 1}));

  Arrow arrow(1, 2, 3, 4, 0, 5, 6, 3, 1, 8);
  arrow.arrowstyle = 0;
  std::unique_ptr<Arrow> arrowCopy(arrow.Clone());
  // The arrow's copy has type 6 and arrowstyle 1 again, although 0 was set before cloning.
  EXPECT_EQ(arrowCopy->GetType(), 6);
  EXPECT_EQ((std::vector<int>{arrowCopy->arrowstyle, arrowCopy->linestyle, arrowCopy->direction,
                              arrowCopy->number}),
            (std::vector<int>{1, 3, 1, 8}));
}

TEST(LineOutputTest, Elements) {
  Line line(10, 20, 30, -40, 1, 1, 2, 3, 3, 0, -1, 0, 0);
  line.position = 7;
  const std::string element =
      "<LINE x=10 y=20 width=30 height=-40 fcolor=1 linewidth=2 linestyle=3 arrowstyle=3 ori=1 "
      "direction=0 position=7></LINE>\n";
  // Write and WriteTemplate give the same element for a line with a size.
  EXPECT_EQ(WrittenText([&](FILE* f) { line.Write(f); }), element);
  EXPECT_EQ(WrittenText([&](FILE* f) { line.WriteTemplate(f); }), element);
  Line flat(10, 20, 0, 10, 1, 1, 2, 0, -1, 1, -1, 0, 0);
  EXPECT_EQ(WrittenText([&](FILE* f) { flat.Write(f); }),
            "<LINE x=10 y=20 width=0 height=10 fcolor=1 linewidth=2 linestyle=0 arrowstyle=-1 "
            "ori=1 direction=1 position=0></LINE>\n");
  Line point(10, 20, 0, 0, 1, 1, 2, 0, 0, 0, -1, 0, 0);
  // A zero-size line is dropped by Write but still written by WriteTemplate.
  EXPECT_EQ(WrittenText([&](FILE* f) { point.Write(f); }), "");
  EXPECT_EQ(WrittenText([&](FILE* f) { point.WriteTemplate(f); }),
            "<LINE x=10 y=20 width=0 height=0 fcolor=1 linewidth=2 linestyle=0 arrowstyle=0 ori=1 "
            "direction=0 position=0></LINE>\n");

  Arrow arrow(0, 0, 0, 0, 0, 2, 5, 3, 1, -1);
  arrow.position = 9;
  const std::string arrowElement =
      "<ARROW x=0 y=0 width=0 height=0 fcolor=2 linewidth=5 linestyle=3 ori=0 "
      "direction=1></ARROW>\n";
  // The arrow element lists neither arrowstyle nor position, and a zero-size arrow is still
  // written.
  EXPECT_EQ(WrittenText([&](FILE* f) { arrow.Write(f); }), arrowElement);
  EXPECT_EQ(WrittenText([&](FILE* f) { arrow.WriteTemplate(f); }), arrowElement);
}

std::string Stroke(int c, int x1, int y1, int x2, int y2, int w) {
  char text[200];
  // Strokes for heads use round caps and joins and an absolute lineto, and y is flipped against
  // the page height of 842.
  std::snprintf(text, sizeof text,
                "newpath c%d %d %d moveto 1 setlinecap 1 setlinejoin %d setlinewidth %d %d lineto "
                "stroke\n",
                c, x1, 842 - y1, w, x2, 842 - y2);
  return text;
}

TEST(LineOutputTest, PostScriptBodies) {
  // Body y values come from PaperHeight, so it is set before any output.
  PaperHeight = 842;
  struct Case {
    int ori, style;
    const char* text;
  } cases[] = {
      {1, 0, "[] 0 setdash\nnewpath c1 10 822 moveto 1 setlinecap 2 setlinewidth 30 40 rlineto stroke\n"},
      {1, 3, "[4 7] 0 setdash\nnewpath c1 10 822 moveto 0 setlinecap 2 setlinewidth 30 40 rlineto "
             "stroke\n"},
      {0, 5, "[16 4] 0 setdash\nnewpath c1 10 862 moveto 0 setlinecap 2 setlinewidth 30 -40 "
             "rlineto stroke\n"},
      // A style without a dash of its own draws solid, as on the screen, and
      // says so: the last outline's dash must not stay in force.
      {1, 7, "[] 0 setdash\nnewpath c1 10 822 moveto 0 setlinecap 2 setlinewidth 30 40 rlineto stroke\n"},
  };
  // Style 0 uses round caps, while dashed styles and style 7 use butt caps. ori 1 starts at (10,
  // 20), giving 842 - 20 = 822 with rlineto 30 40; ori 0 starts at y 20 - 40 = -20, giving 862
  // with rlineto 30 -40.
  for (const Case& c : cases) {
    // Arrow styles 0, 4 and -1 add no heads, so all three give the same text.
    for (int arrowstyle : {0, 4, -1}) {
      Line line(10, 20, 30, -40, c.ori, 1, 2, c.style, arrowstyle, 1, -1, 0, 0);
      EXPECT_EQ(WrittenText([&](FILE* f) { line.WritePostScript(f); }), c.text)
          << c.ori << " " << c.style << " " << arrowstyle;
    }
  }
  // A zero-size line still gets its body and a dash reset, but no heads, although arrowstyle 3
  // asks for both.
  Line point(10, 20, 0, 0, 1, 1, 2, 0, 3, 0, -1, 0, 0);
  EXPECT_EQ(WrittenText([&](FILE* f) { point.WritePostScript(f); }),
            "[] 0 setdash\nnewpath c1 10 822 moveto 1 setlinecap 2 setlinewidth 0 0 rlineto stroke\n"
            "[] 0 setdash\n");
}

TEST(LineOutputTest, PostScriptHeads) {
  PaperHeight = 842;
  const std::string body =
      "[] 0 setdash\nnewpath c2 100 742 moveto 1 setlinecap 2 setlinewidth 100 0 rlineto stroke\n"
      "[] 0 setdash\n";
  const std::string endHead = Stroke(2, 194, 97, 200, 100, 2) + Stroke(2, 194, 97, 194, 100, 2) +
                              Stroke(2, 200, 100, 194, 102, 2) + Stroke(2, 194, 102, 194, 97, 2) +
                              Stroke(2, 194, 97, 200, 100, 2);
  const std::string startHead = Stroke(2, 105, 97, 100, 100, 2) + Stroke(2, 105, 97, 105, 100, 2) +
                                Stroke(2, 100, 100, 105, 102, 2) + Stroke(2, 105, 102, 105, 97, 2) +
                                Stroke(2, 105, 97, 100, 100, 2);
  // The first stroke of the end head: 842 - 97 = 745, and 842 - 100 = 742.
  EXPECT_EQ(endHead.substr(0, endHead.find('\n') + 1),
            "newpath c2 194 745 moveto 1 setlinecap 1 setlinejoin 2 setlinewidth 200 742 lineto "
            "stroke\n");
  struct Case {
    int style;
    std::string heads;
  } cases[] = {{1, endHead}, {2, startHead}, {3, endHead + startHead}};
  for (const Case& c : cases) {
    // Bodies end in a dash reset, so the heads that follow are solid.
    Line line(100, 100, 100, 0, 1, 2, 2, 0, c.style, 0, -1, 0, 0);
    EXPECT_EQ(WrittenText([&](FILE* f) { line.WritePostScript(f); }), body + c.heads) << c.style;
  }
  // A dashed line gets a dashed body and solid heads; a short one is not
  // left out as on the screen.
  Line dashed(100, 100, 6, 0, 1, 2, 2, 2, 1, 0, -1, 0, 0);
  std::string text = WrittenText([&](FILE* f) { dashed.WritePostScript(f); });
  // Linestyle 2 gives the [4 4] dash.
  EXPECT_EQ(text.rfind("[4 4] 0 setdash\n", 0), 0u);
  EXPECT_NE(text.find("0 setlinecap 2 setlinewidth 6 0 rlineto stroke\n[] 0 setdash\n"),
            std::string::npos);
  // Eight lines: the dash, the body, the reset and five head strokes.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);

  // The arrow: the dash reset, the shaft and the head, whatever its styles.
  Arrow arrow(100, 100, 100, 0, 1, 2, 2, 3, 0, -1);
  arrow.arrowstyle = 2;
  // The arrow ignores linestyle 3 and arrowstyle 2: a reset, an absolute shaft stroke and the end
  // head only.
  EXPECT_EQ(WrittenText([&](FILE* f) { arrow.WritePostScript(f); }),
            "[] 0 setdash\n" + Stroke(2, 100, 100, 200, 100, 2) + endHead);
  Arrow point(100, 100, 0, 0, 1, 2, 2, 3, 0, -1);
  // A zero-size arrow writes only the dash reset.
  EXPECT_EQ(WrittenText([&](FILE* f) { point.WritePostScript(f); }), "[] 0 setdash\n");
}

TEST(LineEncodeTest, RecordsByteForByte) {
  int length = 0;
  Line line(640, 256, -320, 512, 1, 5, 3, 2, 3, 1, 17, 0, 0);
  std::unique_ptr<MessageRecord> record(line.Encode(4, &length));
  // Offset 20 holds number, 32 the first Encode argument, 52 fcolor, 56 linestyle, 60 linewidth
  // and 64 arrowstyle. As IEEE floats, words 36 to 48 are 0.25, 0.75, 0.5 and 0.25, the end points
  // (320, 768) and (640, 256) scaled down.
  EXPECT_EQ(length, 68);
  // direction 1: from (320, 768) to (640, 256).
  EXPECT_EQ(record->bytes, RecordWords(68, {{12, 3},
                                            {20, 17},
                                            {24, 1},
                                            {32, 4},
                                            {36, 0x3E800000},
                                            {40, 0x3F400000},
                                            {44, 0x3F000000},
                                            {48, 0x3E800000},
                                            {52, 5},
                                            {56, 2},
                                            {60, 3},
                                            {64, 3}}));
  // ori 0 runs from the lower left corner; a zero-size line is encoded too.
  Line rising(0, 0, 1280, 1024, 0, 1, 2, 0, -1, 0, -1, 0, 0);
  // ori 0 starts at (0, 1024) and ends at (1280, 0), giving 0, 1.0, 1.0 and 0. Number and
  // arrowstyle -1 appear as 0xFFFFFFFF, and linestyle 0 leaves offset 56 zero.
  record.reset(rising.Encode(0, &length));
  EXPECT_EQ(record->bytes, RecordWords(68, {{12, 3},
                                            {20, 0xFFFFFFFF},
                                            {24, 1},
                                            {40, 0x3F800000},
                                            {44, 0x3F800000},
                                            {52, 1},
                                            {60, 2},
                                            {64, 0xFFFFFFFF}}));
  Line point(640, 512, 0, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0);
  record.reset(point.Encode(1, &length));
  EXPECT_EQ(length, 68);
  // The zero-size point at (640, 512) encodes 0.5 at all four coordinate words.
  EXPECT_EQ(record->bytes, RecordWords(68, {{12, 3}, {20, 3}, {24, 1}, {32, 1},
                                            {36, 0x3F000000}, {40, 0x3F000000},
                                            {44, 0x3F000000}, {48, 0x3F000000}}));
  // An arrow travels as the same line record, with its arrow style field.
  Arrow arrow(640, 256, -320, 512, 1, 5, 3, 2, 1, 17);
  arrow.arrowstyle = 0;
  // This line shares the arrow's fields, with arrowstyle 0 as set on the arrow just above, so the
  // two records must match byte for byte.
  Line plain(640, 256, -320, 512, 1, 5, 3, 2, 0, 1, 17, 0, 0);
  record.reset(arrow.Encode(4, &length));
  EXPECT_EQ(length, 68);
  std::unique_ptr<MessageRecord> lineRecord(plain.Encode(4, &length));
  EXPECT_EQ(record->bytes, lineRecord->bytes);
}

}  // namespace
