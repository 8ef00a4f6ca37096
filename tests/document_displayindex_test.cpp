// The grid index over a display list: what a repaint of an area finds, in
// which order, and when it gives up on the order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "document/DisplayIndex.h"
#include "document/DisplayList.h"
#include "document/DrawnExtent.h"
#include "objects/Arrow.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/Line.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "objects/PolyLines.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/TestShapes.h"

namespace {

// Draws anywhere: no bound can be given.
class Unbounded : public TestBox {
 public:
  explicit Unbounded(int number) : TestBox(0, 0, 1, 1, 1, number) {}
  int GetType() override { return TYPE_IMAGE; }
};

class DisplayIndexTest : public StandInTest {
 protected:
  // The numbers found for the areas, bottom first; "walk" when the index
  // cannot tell the order.
  static std::string Found(DisplayIndex& index, std::vector<PixelBox> areas) {
    std::vector<DrawObject*> found;
    if (!index.Collect(areas, &found)) return "walk";
    std::string out;
    for (DrawObject* object : found) out += (out.empty() ? "" : " ") + std::to_string(object->number);
    return out;
  }
};

TEST_F(DisplayIndexTest, FindsWhatMeetsTheAreasInStackingOrder) {
  DisplayList list;
  list.Insert(Box(1, 100, 100, 50, 50));
  list.Insert(Box(2, 130, 130, 400, 300));  // on the coarse grid
  list.Insert(Box(3, 1000, 900, 20, 20));
  Unbounded anywhere(4);
  list.Insert(&anywhere);
  list.Insert(Box(5, -500, -500, 10, 10));  // off the page
  list.watcher = std::make_unique<DisplayIndex>(&list, 1.0f);
  DisplayIndex& index = *static_cast<DisplayIndex*>(list.watcher.get());

  EXPECT_EQ(Found(index, {{110, 110, 120, 120}}), "1 4");
  EXPECT_EQ(Found(index, {{140, 140, 141, 141}}), "1 2 4");
  EXPECT_EQ(Found(index, {{140, 140, 141, 141}, {1010, 910, 1011, 911}}), "1 2 3 4");
  EXPECT_EQ(Found(index, {{700, 10, 710, 20}}), "4");
  list.ToBottom(&anywhere);
  list.ToTop(boxes[0].get());
  EXPECT_EQ(Found(index, {{140, 140, 141, 141}}), "4 2 1");

  // Inserted later, it is found; moved and refreshed, it is found where it is.
  TestBox* late = Box(6, 600, 600, 10, 10);
  list.Insert(late);
  EXPECT_EQ(Found(index, {{605, 605, 606, 606}}), "4 6");
  late->Move(-590, -590);
  index.Refresh(late);
  EXPECT_EQ(Found(index, {{605, 605, 606, 606}}), "4");
  EXPECT_EQ(Found(index, {{15, 15, 16, 16}}), "4 6");

  // One that goes leaves its place to the next, which is found once
  // however many cells and areas it meets.
  list.Remove(boxes[2].release());
  list.Insert(Box(7, 990, 890, 300, 100));
  EXPECT_EQ(Found(index, {{1000, 900, 1100, 950}, {1150, 900, 1250, 980}}), "4 7");
  EXPECT_EQ(Found(index, {{1010, 910, 1011, 911}}), "4 7");
}

// Refreshed later, objects are found where they have moved by the next
// search, however often each was told; one that goes meanwhile is not.
TEST_F(DisplayIndexTest, ObjectsRefreshedLaterAreFoundWhereTheyAreByTheNextSearch) {
  DisplayList list;
  TestBox* first = Box(1, 100, 100, 10, 10);
  TestBox* second = Box(2, 300, 300, 10, 10);
  TestBox* gone = Box(3, 500, 500, 10, 10);
  for (TestBox* box : {first, second, gone}) list.Insert(box);
  list.watcher = std::make_unique<DisplayIndex>(&list, 1.0f);
  DisplayIndex& index = *static_cast<DisplayIndex*>(list.watcher.get());
  EXPECT_EQ(Found(index, {{105, 105, 106, 106}}), "1");

  first->Move(100, 0);
  index.RefreshLater(first);
  second->Move(0, 100);
  index.RefreshLater(second);
  first->Move(0, 50);
  index.RefreshLater(first);
  gone->Move(10, 0);
  index.RefreshLater(gone);
  list.Remove(boxes.back().release());  // destroyed with its node
  EXPECT_EQ(Found(index, {{105, 105, 106, 106}, {305, 305, 306, 306}}), "");
  EXPECT_EQ(Found(index, {{205, 155, 206, 156}}), "1");
  EXPECT_EQ(Found(index, {{305, 405, 306, 406}}), "2");
  EXPECT_EQ(Found(index, {{505, 505, 516, 506}}), "");
}

TEST_F(DisplayIndexTest, ExtentsReachAsFarAsTheDrawing) {
  DisplayList list;
  // A wide line with arrow heads at both ends, at 200%.
  Line* line = new Line(100, 100, 100, 0, 1, 1, 10, 0, 3, 0, 7, 0, 0);
  list.Insert(line);
  list.watcher = std::make_unique<DisplayIndex>(&list, 2.0f);
  DisplayIndex& index = *static_cast<DisplayIndex*>(list.watcher.get());
  DrawnExtent extent = ExtentOf(line, 2.0f);
  ASSERT_TRUE(extent.bounded);
  // Ends at 200 and 400; the stroke 20 wide at the zoom, round caps 10
  // past the tips, the heads' flanks 24 off the shaft.
  EXPECT_LE(extent.box.x1, 200 - 10);
  EXPECT_GE(extent.box.x2, 400 + 10);
  EXPECT_LE(extent.box.y1, 200 - 24 - 10);
  EXPECT_GE(extent.box.y2, 200 + 24 + 10);
  EXPECT_EQ(Found(index, {{405, 230, 406, 231}}), "7");
  EXPECT_EQ(Found(index, {{0, 0, 50, 50}}), "");
  list.Remove(line);
  EXPECT_EQ(Found(index, {{410, 220, 411, 221}}), "");
}

// Positions that repeat cannot tell the order: the index ranks the list
// by a walk, again after nodes are linked or change places, and finds in
// the list's order. Only an object that stands twice sends the repaint to
// the list itself.
TEST_F(DisplayIndexTest, OrderThatPositionsCannotTellIsRankedOrWalked) {
  {
    DisplayList list;
    list.Insert(Box(1, 0, 0, 10, 10));
    list.watcher = std::make_unique<DisplayIndex>(&list, 1.0f);
    DisplayIndex& index = *static_cast<DisplayIndex*>(list.watcher.get());
    TestBox* same = Box(2, 0, 0, 10, 10);
    same->position = 1;  // read from a file beside the first
    list.Insert(same);
    EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "1 2");
    list.Insert(Box(3, 0, 0, 10, 10));
    EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "1 2 3");
    list.Raise(same);
    EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "1 3 2");
    list.ToBottom(same);
    EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "2 1 3");
    list.Lower(list.last->object);
    EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "2 3 1");
    std::string walked;
    for (DisplayNode* node = list.first; node; node = node->next)
      walked += (walked.empty() ? "" : " ") + std::to_string(node->object->number);
    EXPECT_EQ(walked, "2 3 1");
  }
  {
    DisplayList list;
    TestBox* twice = Box(1, 0, 0, 10, 10);
    list.Insert(twice);
    list.Insert(Box(2, 0, 0, 10, 10));
    list.Insert(twice);
    DisplayIndex index(&list, 1.0f);
    EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "walk");
  }
}

// A file read places its objects all at once at the end; the index hears
// each of them there, with its neighbours already in place.
TEST_F(DisplayIndexTest, HearsObjectsThatCollectedInsertsPlace) {
  auto placed = [this](int number, int position) {
    TestBox* box = Box(number);
    box->position = position;
    return box;
  };
  DisplayList list;
  list.Insert(placed(1, 10));
  list.Insert(placed(2, 20));
  list.watcher = std::make_unique<DisplayIndex>(&list, 1.0f);
  DisplayIndex& index = *static_cast<DisplayIndex*>(list.watcher.get());
  list.BeginInserts();
  list.Insert(placed(3, 15));
  list.Insert(placed(4, 5));
  list.Insert(placed(5, 0));  // unplaced: on top
  EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "1 2");
  list.EndInserts();
  EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "4 1 3 2 5");

  // A position that a collected object shares with one in place.
  list.BeginInserts();
  list.Insert(placed(6, 10));
  list.EndInserts();
  // Found in the list's order, by the index's own ranks.
  EXPECT_EQ(Found(index, {{0, 0, 5, 5}}), "4 1 6 3 2 5");
}

}  // namespace

// Each size stands in the grid whose cells are as large as it is, in at most
// four of them: found from every corner of its extent, wherever it lies
// across cell edges, and not from a pixel beyond.
TEST_F(DisplayIndexTest, EverySizeIsFoundFromEachCornerAndNotBeyond) {
  const struct {
    int x, y, w, h;
  } cases[] = {
      {0, 0, 1, 1},        {15, 15, 2, 2},       {31, 47, 4, 100},  {60, 60, 70, 5},
      {127, 255, 130, 3},  {500, 10, 600, 600},  {0, 0, 1280, 1024}, {1270, 1014, 10, 10},
      {1000, 500, 2000, 3}, {-40, -40, 100, 100},
  };
  for (const auto& c : cases) {
    DisplayList list;
    TestBox* box = Box(1, c.x, c.y, c.w, c.h);
    list.Insert(box);
    DisplayIndex index(&list, 1.0f);
    const PixelBox e = ExtentOf(box, 1.0f).box.Within({0, 0, 1280, 1024});
    const std::string at = std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                           std::to_string(c.w) + "x" + std::to_string(c.h);
    for (PixelBox corner : {PixelBox{e.x1, e.y1, e.x1 + 1, e.y1 + 1},
                            PixelBox{e.x2 - 1, e.y1, e.x2, e.y1 + 1},
                            PixelBox{e.x1, e.y2 - 1, e.x1 + 1, e.y2},
                            PixelBox{e.x2 - 1, e.y2 - 1, e.x2, e.y2}})
      EXPECT_EQ(Found(index, {corner}), "1") << at;
    if (e.x1 > 0) {
      EXPECT_EQ(Found(index, {{e.x1 - 1, e.y1, e.x1, e.y2}}), "") << at;
    }
    if (e.y2 < 1024) {
      EXPECT_EQ(Found(index, {{e.x1, e.y2, e.x2, e.y2 + 1}}), "") << at;
    }
  }
}

// A zoom keeps the index: after each zoom of a chain it finds, from the
// corners of every object's extent and from the pixels just beyond them,
// what an index built at that zoom finds. The objects stand where a box
// scaled from the last zoom's would be wrong: cut at the page's edge at one
// zoom and whole at another, off the page at 100%, a wide line whose
// margin does not scale below 100%, corners too far for the entry, one
// without a bound.
TEST_F(DisplayIndexTest, AZoomedIndexFindsWhatOneBuiltAtItsZoomFinds) {
  const std::vector<std::vector<float>> chains = {
      {1.0f, 0.5f}, {1.0f, 2.0f}, {2.0f, 0.5f}, {1.0f, 0.5f, 2.0f, 0.75f, 1.33f, 1.0f}};
  for (const std::vector<float>& chain : chains) {
    boxes.clear();
    Line line(600, 400, 120, 60, 1, 1, 20, 0, 3, 0, 6, 0, 0);
    Unbounded anywhere(7);
    DisplayList list;
    list.Insert(Box(1, 900, 700, 100, 80));
    list.Insert(Box(2, 1200, 950, 200, 150));  // past the corner at 100%
    list.Insert(Box(3, 1500, 900, 200, 100));  // off the page at 100%
    list.Insert(Box(4, 300, 200, 3, 3));
    list.Insert(Box(5, 40000, 10, 5, 5));  // corners past 16 bits
    list.Insert(&line);
    list.Insert(&anywhere);
    list.Insert(Box(8, 0, 0, 1280, 1024));
    std::vector<DrawObject*> objects;
    for (DisplayNode* node = list.first; node; node = node->next) objects.push_back(node->object);

    list.watcher = std::make_unique<DisplayIndex>(&list, chain[0]);
    DisplayIndex& index = *static_cast<DisplayIndex*>(list.watcher.get());
    Found(index, {{0, 0, 1, 1}});  // built at the first zoom
    std::string at = std::to_string(chain[0]);
    for (size_t k = 1; k < chain.size(); ++k) {
      const float zoom = chain[k];
      at += " -> " + std::to_string(zoom);
      index.Rezoom(zoom);
      DisplayIndex fresh(&list, zoom);
      for (DrawObject* object : objects) {
        const DrawnExtent extent = ExtentOf(object, zoom);
        if (!extent.bounded) continue;
        const PixelBox e = extent.box;
        for (PixelBox probe : {PixelBox{e.x1, e.y1, e.x1 + 1, e.y1 + 1},
                               PixelBox{e.x2 - 1, e.y2 - 1, e.x2, e.y2},
                               PixelBox{e.x1 - 1, e.y1, e.x1, e.y2},
                               PixelBox{e.x1, e.y2, e.x2, e.y2 + 1}})
          EXPECT_EQ(Found(index, {probe}), Found(fresh, {probe}))
              << at << ", object " << object->number << " at " << probe.x1 << "," << probe.y1;
      }
    }
  }
}

// Nothing is indexed until a search or idle time asks; what changed before
// that is found where it then is, and a build done in pieces finds the same.
TEST_F(DisplayIndexTest, IndexesOnlyWhenAskedAndInPieces) {
  DisplayList list;
  list.watcher = std::make_unique<DisplayIndex>(&list, 1.0f);
  DisplayIndex& index = *static_cast<DisplayIndex*>(list.watcher.get());
  for (int i = 0; i < 10; ++i) list.Insert(Box(i + 1, 100 * i, 100, 10, 10));
  boxes[2]->Move(0, 500);  // told to no one
  EXPECT_EQ(Found(index, {{200, 600, 210, 610}}), "3");
  EXPECT_EQ(Found(index, {{200, 100, 210, 110}}), "");

  for (int i = 10; i < 15; ++i) list.Insert(Box(i + 1, 100 * (i - 10), 300, 10, 10));
  int calls = 1;
  while (!index.IndexSome(2)) ++calls;
  EXPECT_EQ(calls, 3);
  list.Remove(boxes[12].release());
  EXPECT_EQ(Found(index, {{0, 300, 500, 310}}), "11 12 14 15");
  EXPECT_TRUE(index.IndexSome(1));
}

// A repaint of a dense page pays for every pixel its area holds: the extent
// of a filled shape holds every pixel the shape draws, at any zoom and with
// turned sizes, and reaches at most a pixel past its box (a rectangle fills
// its box; an ellipse may fall a pixel short of its box's edge).
TEST(FilledExtent, HoldsEveryPixelDrawnAndLittleMore) {
  DrawTarget target;
  ASSERT_TRUE(target.Open());
  const struct {
    bool ellipse;
    int x, y, w, h;
    float zoom;
  } cases[] = {
      {false, 20, 30, 57, 41, 1.0f},   {true, 20, 30, 57, 41, 1.0f},
      {false, 33, 17, 95, 63, 1.33f},  {true, 33, 17, 95, 63, 1.33f},
      {false, 41, 29, 75, 51, 0.75f},  {true, 41, 29, 75, 51, 0.75f},
      {true, 101, 77, 13, 99, 1.5f},   {true, 50, 50, 100, 100, 2.0f},
      {false, 150, 120, -60, -45, 1.0f}, {true, 150, 120, -60, -45, 1.33f},
      {false, 80, 80, 1, 1, 0.5f},     {true, 80, 80, 1, 1, 0.5f},
      {true, 60, 60, 4, 4, 1.0f},      {true, 61, 63, 5, 7, 0.75f},
  };
  for (const auto& c : cases) {
    std::unique_ptr<DrawObject> shape;
    if (c.ellipse) shape = std::make_unique<FilledCirc>(c.x, c.y, c.w, c.h, 3, 1);
    else shape = std::make_unique<FilledRect>(c.x, c.y, c.w, c.h, 3, 1);
    const std::string at = std::string(c.ellipse ? "ellipse " : "rectangle ") +
                           std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                           std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                           std::to_string(c.zoom);
    target.Clear();
    shape->Draw(c.zoom, 0, 0);
    target.Sync();
    const std::vector<unsigned long> pixels = target.AllPixels(target.pixmap);
    PixelBox ink;
    for (int y = 0; y < target.height; ++y)
      for (int x = 0; x < target.width; ++x)
        if (pixels[static_cast<size_t>(y) * target.width + x] == PixelTable[3])
          ink.Join({x, y, x + 1, y + 1});
    ASSERT_FALSE(ink.Empty()) << at;
    const DrawnExtent extent = ExtentOf(shape.get(), c.zoom);
    ASSERT_TRUE(extent.bounded) << at;
    const PixelBox& e = extent.box;
    // How far the extent reaches past the ink on each side.
    for (long long beyond : {ink.x1 - e.x1, ink.y1 - e.y1, e.x2 - ink.x2, e.y2 - ink.y2}) {
      EXPECT_GE(beyond, 0) << at;
      EXPECT_LE(beyond, c.ellipse ? 2 : 0) << at;
    }
  }
  // Of no size, a rectangle draws nothing and marks nothing.
  FilledRect flat(10, 10, 0, 30, 3, 1);
  EXPECT_TRUE(ExtentOf(&flat, 1.0f).box.Empty());
  target.Close();
}

// Every stroked kind at widths from thin to wide, solid and dashed, arrow
// heads of every slope, at zooms below and above 100%: the extent holds
// every pixel drawn (the index finds the object wherever it inks) and
// reaches at most three pixels past the ink on each side (a repaint draws
// no neighbour that the stroke does not reach). Strokes are connected, so
// ink past the extent shows in a band just outside it. Dashes may leave an
// end without ink, so only solid strokes bound the excess.
TEST(StrokeExtent, HoldsEveryPixelDrawnAndLittleMore) {
  DrawTarget target;
  ASSERT_TRUE(target.Open(640, 560));
  constexpr int kBand = 6;
  const int widths[] = {0, 1, 2, 3, 4, 5, 8, 13, 24, 40};
  const float zooms[] = {0.37f, 0.5f, 0.75f, 1.0f, 1.33f, 1.5f, 2.0f};
  // Shafts flat, steep, diagonal, short, each way.
  const struct {
    int w, h;
  } shafts[] = {{120, 0}, {0, -110}, {97, 61}, {-80, 90}, {30, 7}, {-5, -33}, {140, 140}};
  int checked = 0;
  auto check = [&](DrawObject& shape, float zoom, bool solid, const std::string& at) {
    const DrawnExtent extent = ExtentOf(&shape, zoom);
    ASSERT_TRUE(extent.bounded) << at;
    const PixelBox seen =
        PixelBox{extent.box.x1 - kBand, extent.box.y1 - kBand, extent.box.x2 + kBand,
                 extent.box.y2 + kBand}
            .Within({0, 0, target.width, target.height});
    ASSERT_FALSE(seen.Empty()) << at;
    target.Clear();
    shape.Draw(zoom, 0, 0);
    target.Sync();
    const int w = static_cast<int>(seen.x2 - seen.x1), h = static_cast<int>(seen.y2 - seen.y1);
    const std::vector<unsigned long> pixels = AreaPixels(
        target.display, target.pixmap, static_cast<int>(seen.x1), static_cast<int>(seen.y1), w, h);
    PixelBox ink;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pixels[static_cast<size_t>(y) * w + x] == PixelTable[3])
          ink.Join({seen.x1 + x, seen.y1 + y, seen.x1 + x + 1, seen.y1 + y + 1});
    if (ink.Empty()) return;  // too short for its heads
    ++checked;
    const PixelBox& e = extent.box;
    for (long long beyond : {ink.x1 - e.x1, ink.y1 - e.y1, e.x2 - ink.x2, e.y2 - ink.y2}) {
      EXPECT_GE(beyond, 0) << at;
      if (solid) {
        EXPECT_LE(beyond, 2) << at;
      }
    }
  };
  for (float zoom : zooms)
    for (int width : widths)
      for (int style : {0, 2, 5}) {
        const std::string of = " width " + std::to_string(width) + " style " +
                               std::to_string(style) + " at " + std::to_string(zoom);
        const bool solid = style == 0;
        int arrowstyle = width % 4;
        for (const auto& s : shafts) {
          arrowstyle = (arrowstyle + 1) % 4;
          const int ori = s.w * s.h < 0 ? 0 : 1;
          Line line(60, 60, std::abs(s.w), std::abs(s.h), ori, 3, width, style, arrowstyle,
                    s.w < 0, 1, 0, 0);
          check(line, zoom, solid,
                "line " + std::to_string(s.w) + "," + std::to_string(s.h) + " arrows " +
                    std::to_string(arrowstyle) + of);
          Arrow arrow(60, 60, std::abs(s.w), std::abs(s.h), ori, 3, width, style, s.w > 0, 1);
          check(arrow, zoom, true,
                "arrow " + std::to_string(s.w) + "," + std::to_string(s.h) + of);
        }
        OutLineRect rect(40, 30, 150, 97, 3, width, style, 1);
        check(rect, zoom, solid, "rectangle" + of);
        OutLineCirc circ(40, 30, 150, 97, 3, width, style, 1);
        check(circ, zoom, solid, "ellipse" + of);
        const XPoint at[] = {{30, 150}, {120, 40}, {121, 41}, {230, 180}, {60, 190}};
        FreeHand stroke(0, 0, 0, 0, 3, width, new XPoint[5]{at[0], at[1], at[2], at[3], at[4]},
                        5, 1);
        check(stroke, zoom, true, "stroke" + of);
        PolyLines poly(0, 0, 0, 0, 3, width, style,
                       new XPoint[5]{at[0], at[1], at[2], at[3], at[4]}, 5, 1);
        check(poly, zoom, solid, "polyline" + of);
      }
  EXPECT_GT(checked, 1500);
  target.Close();
}
