// The shared parts of every drawing object: zoom arithmetic, boxes, hit
// tests, numbering, copies, state exchange and selection handles.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

#include "base/Palette.h"
#include "base/Zoom.h"
#include "objects/DrawContext.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"

namespace {

// 3 × 0.5 = 1.5 gives 1, -1.5 gives -1, and 1279 × 1.5 = 1918.5 gives 1918.
TEST(ZoomTest, TruncatesTowardZeroInSinglePrecision) {
  EXPECT_EQ(ZoomValue(3, 0.5f), 1);
  EXPECT_EQ(ZoomValue(-3, 0.5f), -1);
  EXPECT_EQ(ZoomValue(1, 0.5f), 0);
  EXPECT_EQ(ZoomValue(1279, 1.5f), 1918);
  // The offset is added before the truncation: 3 x 0.5 + 1 = 2.5 -> 2.
  EXPECT_EQ(ZoomShifted(3, 0.5f, 1), 2);
  // -3 × 0.5 + 1 = -0.5, truncated toward zero to 0.
  EXPECT_EQ(ZoomShifted(-3, 0.5f, 1), 0);
  // Line widths never fall below 1: 0.5 and 0 both give 1, while 5 × 2 stays 10.
  EXPECT_EQ(ZoomLineWidth(1, 0.5f), 1);
  EXPECT_EQ(ZoomLineWidth(0, 1.0f), 1);
  EXPECT_EQ(ZoomLineWidth(5, 2.0f), 10);
  // Out-of-range products saturate instead of being undefined.
  EXPECT_EQ(ZoomValue(INT_MAX, 4.0f), INT_MAX);
  EXPECT_EQ(ZoomValue(INT_MIN, 4.0f), INT_MIN);
  // NaN maps to 0.
  EXPECT_EQ(TruncToInt(std::nanf("")), 0);
}

// The box is normalised, padded by 5 on each side and clamped at 0 only at the top left. For 2, 3,
// 10 × -20, x runs 2..12 and y runs -17..3, giving -3 → 0, -22 → 0, 17 and 8. The right edge 1290
// is not clamped, and INT_MAX - 2 + INT_MAX saturates at INT_MAX.
TEST(BoundingBoxTest, PaddedByFiveAndClampedOnlyAtTopLeft) {
  struct Case {
    int x, y, w, h;
    int x1, y1, x2, y2;
  } cases[] = {
      {100, 100, 50, 40, 95, 95, 155, 145},
      {2, 3, 10, -20, 0, 0, 17, 8},
      {1275, 1020, 10, 10, 1270, 1015, 1290, 1035},
      {100, 100, -50, -40, 45, 55, 105, 105},
      {0, 0, 0, 0, 0, 0, 5, 5},
      {INT_MAX - 2, 10, INT_MAX, 1, INT_MAX - 7, 5, INT_MAX, 16},
  };
  for (const Case& c : cases) {
    FilledRect rect(c.x, c.y, c.w, c.h, 0, -1);
    int x1, y1, x2, y2;
    rect.GetBBox(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, c.x1) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(y1, c.y1) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(x2, c.x2) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(y2, c.y2) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

// Both edges of the padded box count as inside: 95 and 115 hit, 94 and 116 miss. A reversed size
// gives the same box.
TEST(ContainsTest, InsideThePaddedBoxBoundsIncluded) {
  FilledRect box(100, 100, 10, 10, 0, -1);
  FilledRect reversed(110, 110, -10, -10, 0, -1);
  struct Case {
    int px, py, hit;
  } cases[] = {
      {95, 115, 1}, {94, 100, 0}, {115, 95, 1}, {116, 100, 0},
      {105, 105, 1}, {100, 116, 0}, {95, 95, 1}, {115, 115, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(box.Contains(c.px, c.py), c.hit) << c.px << "," << c.py;
    EXPECT_EQ(reversed.Contains(c.px, c.py), c.hit) << c.px << "," << c.py;
  }
}

// An outline's scaled size truncates, so 1 × 0.5 becomes 0. A filled shape keeps at least 1 in
// magnitude with the sign of the size, and a zero size becomes -1. A size of 7 at 0.5 gives 3 for
// both.
TEST(ScaledRectTest, FilledShapesNeverVanish) {
  struct Case {
    int w;
    float zoom;
    int plain, filled;
  } cases[] = {
      {1, 0.5f, 0, 1}, {-1, 0.5f, 0, -1}, {0, 1.0f, 0, -1}, {7, 0.5f, 3, 3}, {-7, 0.5f, -3, -3},
  };
  for (const Case& c : cases) {
    OutLineRect plain(3, -3, c.w, c.w, 0, 1, 0, -1);
    FilledRect filled(3, -3, c.w, c.w, 0, -1);
    FilledCirc ellipse(3, -3, c.w, c.w, 0, -1);
    int x, y, w, h;
    plain.GetScaledRect(c.zoom, &x, &y, &w, &h);
    EXPECT_EQ(x, ZoomValue(3, c.zoom));
    EXPECT_EQ(y, ZoomValue(-3, c.zoom));
    EXPECT_EQ(w, c.plain) << c.w << " at " << c.zoom;
    EXPECT_EQ(h, c.plain) << c.w << " at " << c.zoom;
    filled.GetScaledRect(c.zoom, &x, &y, &w, &h);
    EXPECT_EQ(w, c.filled) << c.w << " at " << c.zoom;
    EXPECT_EQ(h, c.filled) << c.w << " at " << c.zoom;
    ellipse.GetScaledRect(c.zoom, &x, &y, &w, &h);
    EXPECT_EQ(w, c.filled) << c.w << " at " << c.zoom;
  }
}

// The counter is not advanced, so whoever numbers several objects has to advance it between them.
TEST(NumberTest, SetNumberCopiesTheCounterWithoutAdvancingIt) {
  OutLineCirc circle(0, 0, 10, 10, 1, 1, 0, -1);
  int counter = 17;
  circle.SetNumber(&counter);
  EXPECT_EQ(circle.Number(), 17);
  EXPECT_EQ(counter, 17);
}

TEST(MoveTest, AddsTheOffsetAndSaturatesAtTheIntRange) {
  FilledRect rect(10, 20, 5, 5, 0, -1);
  rect.Move(-15, 7);
  EXPECT_EQ(rect.x, -5);
  EXPECT_EQ(rect.y, 27);
  // Moving past the int range saturates in both directions.
  FilledRect far(INT_MAX - 1, INT_MIN + 1, 5, 5, 0, -1);
  far.Move(10, -10);
  EXPECT_EQ(far.x, INT_MAX);
  EXPECT_EQ(far.y, INT_MIN);
}

TEST(CloneTest, SameClassAttributesAndNumberButUnplacedSelectableAndVisible) {
  std::unique_ptr<DrawObject> originals[] = {
      std::make_unique<FilledRect>(10, 20, -30, 40, 5, 17),
      std::make_unique<OutLineRect>(11, 21, 31, -41, 6, 3, 4, 18),
      std::make_unique<FilledCirc>(12, 22, 32, 42, 7, 19),
      std::make_unique<OutLineCirc>(13, 23, 33, 43, 8, 2, 5, 20),
  };
  for (auto& original : originals) {
    // The original's placement, selection and visibility are all changed first, so the copy's
    // reset values cannot come from the original.
    original->position = 12;
    original->selection = 1;
    original->Hide();
    std::unique_ptr<DrawObject> copy(static_cast<DrawObject*>(original->Clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetType(), original->GetType());
    EXPECT_EQ(copy->Number(), original->Number());
    EXPECT_EQ(copy->position, 0);
    EXPECT_EQ(copy->selection, 0);
    EXPECT_EQ(copy->visible, 1);
    // Apart from the placement, the element text is the same.
    copy->position = original->position;
    auto element = [](DrawObject* o) {
      return WrittenText([&](FILE* out) { o->WriteTemplate(out); });
    };
    EXPECT_EQ(element(copy.get()), element(original.get()));
    // Independent: changing the copy leaves the original as it was.
    copy->Move(5, 5);
    EXPECT_NE(copy->x, original->x);
  }
}

// The returned record holds the old values and belongs to the caller; the next record's values are
// installed. Fields outside the record, such as linestyle, stay as they were.
TEST(SwapStateTest, ExchangesTheFieldsTheClassCarries) {
  OutLineRect rect(1, 2, 3, 4, 5, 6, 2, 9);
  StateRecord next;
  next.x = 10;
  next.y = 20;
  next.width = 30;
  next.height = 40;
  next.fcolor = 3;
  next.linewidth = 7;
  std::unique_ptr<StateRecord> previous(rect.SwapState(&next));
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(previous->x, 1);
  EXPECT_EQ(previous->y, 2);
  EXPECT_EQ(previous->width, 3);
  EXPECT_EQ(previous->height, 4);
  EXPECT_EQ(previous->fcolor, 5);
  EXPECT_EQ(previous->linewidth, 6);
  EXPECT_EQ(rect.x, 10);
  EXPECT_EQ(rect.height, 40);
  EXPECT_EQ(rect.linewidth, 7);
  EXPECT_EQ(rect.linestyle, 2);  // not part of the exchanged state

  FilledCirc circle(1, 2, 3, 4, 5, 9);
  next.linewidth = 99;
  // The circle was built with the same 1 to 5 values the rect gave back, so its fields read the
  // same after the exchange. A filled shape reports linewidth 0 and keeps its number.
  previous.reset(circle.SwapState(previous.get()));
  EXPECT_EQ(previous->x, 1);
  EXPECT_EQ(previous->linewidth, 0);  // a filled shape has none
  EXPECT_EQ(circle.x, 1);
  EXPECT_EQ(circle.fcolor, 5);
  EXPECT_EQ(circle.Number(), 9);
}

class HandlesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(target.Open()); }
  void TearDown() override { target.Close(); }
  // Whether an 8 x 8 handle square in the handle colour has its top left
  // at (x, y) on the drawable.
  bool SquareAt(Drawable d, int x, int y) {
    return CountPixels(target.display, d, x, y, 8, 8, PixelTable[1]) == 64 &&
           PixelAt(target.display, d, x - 1, y - 1) != PixelTable[1] &&
           PixelAt(target.display, d, x + 8, y + 8) != PixelTable[1];
  }
  // Counts every handle-colour pixel, so an extra or missing handle shows up.
  int HandlePixels(Drawable d) {
    return CountPixels(target.display, d, 0, 0, target.width, target.height, PixelTable[1]);
  }
  DrawTarget target;
};

// At zoom 2 the box spans 100..182 by 80..122, and each 8 × 8 square is centred on a corner: 100 -
// 4 = 96, 182 - 4 = 178, 80 - 4 = 76, 122 - 4 = 118.
TEST_F(HandlesTest, CornersOfTheZoomedBoxOnBothTargets) {
  FilledRect rect(50, 40, 41, 21, 4, -1);
  rect.selection = 1;
  rect.DrawHandles(2.0f);
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    EXPECT_TRUE(SquareAt(d, 96, 76));
    EXPECT_TRUE(SquareAt(d, 178, 76));
    EXPECT_TRUE(SquareAt(d, 96, 118));
    EXPECT_TRUE(SquareAt(d, 178, 118));
    EXPECT_EQ(HandlePixels(d), 4 * 64);
  }
}

// The box spans 100..141 by 100..121, with midpoints at x 100 + 41 / 2 = 120 and y 100 + 21 / 2 =
// 110. Each square starts 4 before its midpoint, for example 120 - 4 = 116 and 110 - 4 = 106.
TEST_F(HandlesTest, EllipsesMarkTheEdgeMidpoints) {
  for (DrawObject* o : {static_cast<DrawObject*>(new FilledCirc(100, 100, 41, 21, 0, -1)),
                        static_cast<DrawObject*>(new OutLineCirc(100, 100, 41, 21, 0, 1, 0, -1))}) {
    target.Clear();
    o->selection = 1;
    o->DrawHandles(1.0f);
    target.Sync();
    EXPECT_TRUE(SquareAt(target.pixmap, 96, 106));
    EXPECT_TRUE(SquareAt(target.pixmap, 116, 96));
    EXPECT_TRUE(SquareAt(target.pixmap, 116, 117));
    EXPECT_TRUE(SquareAt(target.pixmap, 137, 106));
    EXPECT_EQ(HandlePixels(target.pixmap), 4 * 64);
    EXPECT_EQ(HandlePixels(target.window), 4 * 64);
    delete o;
  }
}

TEST_F(HandlesTest, NothingUnlessSelected) {
  FilledRect rect(50, 40, 41, 21, 4, -1);
  FilledCirc circle(50, 40, 41, 21, 4, -1);
  // Selection 0 and selection -1 both draw no handles.
  for (int selection : {0, -1}) {
    rect.selection = circle.selection = selection;
    rect.DrawHandles(1.0f);
    circle.DrawHandles(1.0f);
  }
  target.Sync();
  EXPECT_EQ(HandlePixels(target.pixmap), 0);
  EXPECT_EQ(HandlePixels(target.window), 0);
}

TEST_F(HandlesTest, OnlyThePixmapWhenTheWindowIsUnset) {
  FilledRect rect(20, 20, 30, 30, 2, -1);
  rect.selection = 1;
  // With the window unset, drawing and handles go to the pixmap only, and the whole 400 × 300
  // window stays white.
  DrawWindow = 0;
  rect.Draw(1.0f, 0, 0);
  rect.DrawHandles(1.0f);
  target.Sync();
  EXPECT_GT(CountPixels(target.display, target.pixmap, 20, 20, 30, 30, PixelTable[2]), 0);
  EXPECT_EQ(HandlePixels(target.pixmap), 4 * 64);
  EXPECT_EQ(CountPixels(target.display, target.window, 0, 0, 400, 300, target.white), 400 * 300);
  // Neither target: nothing is drawn and nothing fails.
  DrawPixmap = 0;
  rect.Move(100, 0);
  rect.Draw(1.0f, 0, 0);
  rect.DrawHandles(1.0f);
  target.Sync();
  EXPECT_EQ(HandlePixels(target.pixmap), 4 * 64);
}

}  // namespace
