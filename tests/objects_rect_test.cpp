// Filled and outlined rectangles: drawing at any zoom, hit tests, elements,
// PostScript and creation records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/DrawContext.h"
#include "objects/FilledRect.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"

namespace {

class RectDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(target.Open()); }
  void TearDown() override { target.Close(); }
  // Exactly the area (x, y, w, h) in the colour on both targets, nothing else.
  void ExpectFilled(int x, int y, int w, int h, unsigned long pixel) {
    target.Sync();
    for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
      EXPECT_EQ(target.Count(d, x, y, w, h, pixel), w * h);
      EXPECT_EQ(target.CountAll(d, pixel), w * h);
    }
  }
  DrawTarget target;
};

TEST_F(RectDrawTest, FilledAtZoomOneAndTwoWithOffsets) {
  FilledRect rect(10, 20, 30, 15, 4, -1);
  rect.Draw(1.0f, 0, 0);
  ExpectFilled(10, 20, 30, 15, PixelTable[4]);
  target.Clear();
  // At zoom 2 the offsets are added after the scaling.
  rect.Draw(2.0f, 7, 3);
  ExpectFilled(27, 43, 60, 30, PixelTable[4]);
}

TEST_F(RectDrawTest, FilledKeepsOnePixelAtSmallZoom) {
  FilledRect rect(100, 100, 1, 1, 2, -1);
  rect.Draw(0.5f, 0, 0);
  ExpectFilled(50, 50, 1, 1, PixelTable[2]);
}

TEST_F(RectDrawTest, NegativeSizesDrawTheSameBox) {
  FilledRect rect(60, 60, -20, -10, 5, -1);
  rect.Draw(1.0f, 0, 0);
  ExpectFilled(40, 50, 20, 10, PixelTable[5]);
  EXPECT_EQ(rect.width, -20);  // the model keeps its values
  target.Clear();
  OutLineRect outline(60, 60, -20, -10, 5, 1, 0, -1);
  outline.Draw(1.0f, 0, 0);
  target.Sync();
  // A one-pixel outline of the box (40, 50)-(60, 60): 21 x 11 pixels round.
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[5]), 2 * 21 + 2 * 9);
  EXPECT_EQ(target.Count(target.pixmap, 41, 51, 19, 9, PixelTable[5]), 0);
}

TEST_F(RectDrawTest, ZeroSizeIsNotDrawnButItsShapeIs) {
  FilledRect flat(10, 10, 0, 30, 1, -1);
  OutLineRect line(10, 10, 30, 0, 1, 1, 0, -1);
  flat.Draw(1.0f, 0, 0);
  line.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, target.white), target.width * target.height);
  SetDrawColour(PixelTable[0]);
  SetLineAttr(1, 1, 0);
  flat.DrawShape(0, 0, 1.0f);
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 10, 10, 1, 31, PixelTable[0]), 31);
}

TEST_F(RectDrawTest, OutlineWidthAtZoom) {
  OutLineRect rect(50, 50, 100, 60, 0, 3, 0, -1);
  rect.Draw(1.0f, 0, 0);
  target.Sync();
  // A width of 3 covers the edge pixel and one on either side.
  for (int x : {49, 50, 51}) EXPECT_EQ(target.At(target.pixmap, x, 80), PixelTable[0]);
  for (int x : {48, 52}) EXPECT_EQ(target.At(target.pixmap, x, 80), target.white);
  // Mitred joins fill the outer corner.
  EXPECT_EQ(target.At(target.window, 49, 49), PixelTable[0]);

  target.Clear();
  rect.Draw(2.0f, 0, 0);  // width 6 round the edge at x = 100
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 90, 160, 20, 1, PixelTable[0]), 6);

  target.Clear();
  OutLineRect thin(50, 50, 100, 60, 0, 1, 0, -1);
  thin.Draw(0.5f, 0, 0);  // 1 x 0.5 truncates to 0, drawn as 1
  target.Sync();
  XGCValues values;
  XGetGCValues(target.display, DrawPixmapGC, GCLineWidth, &values);
  EXPECT_EQ(values.line_width, 1);
  EXPECT_EQ(target.Count(target.pixmap, 20, 40, 10, 1, PixelTable[0]), 1);
}

// 65539 would reach X as 3 and 70000 as 4464: both are held to 65535.
TEST_F(RectDrawTest, OutlineWidthsAreHeldToXRange) {
  for (int linewidth : {65539, 70000}) {
    OutLineRect rect(150, 120, 100, 60, 0, linewidth, 0, -1);
    OutLineCirc circ(150, 120, 100, 60, 0, linewidth, 0, -1);
    for (DrawObject* shape : {static_cast<DrawObject*>(&rect), static_cast<DrawObject*>(&circ)}) {
      target.Clear();
      shape->Draw(1.0f, 0, 0);
      target.Sync();
      for (GC gc : {DrawWindowGC, DrawPixmapGC}) {
        XGCValues values;
        XGetGCValues(target.display, gc, GCLineWidth, &values);
        EXPECT_EQ(values.line_width, 65535) << linewidth;
      }
    }
  }
}

TEST_F(RectDrawTest, DashedOutlineFollowsItsStyle) {
  OutLineRect rect(10, 10, 40, 20, 0, 1, 1, -1);
  rect.Draw(1.0f, 0, 0);
  target.Sync();
  // Style 1 is {3, 1} from offset 5 along the top edge.
  std::string seen;
  for (int x = 10; x < 22; x++)
    seen += target.At(target.pixmap, x, 10) == PixelTable[0] ? '#' : '.';
  EXPECT_EQ(seen, "##.###.###.#");
  // A solid outline drawn afterwards is not dashed: the style is set again.
  target.Clear();
  OutLineRect solid(10, 10, 40, 20, 0, 1, 0, -1);
  solid.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 10, 10, 41, 1, PixelTable[0]), 41);
}

TEST_F(RectDrawTest, ColourIndexOutsideThePaletteDrawsWithEntryZero) {
  FilledRect rect(10, 10, 5, 5, 99, -1);
  rect.Draw(1.0f, 0, 0);
  ExpectFilled(10, 10, 5, 5, PixelTable[0]);
}

TEST(OutLineRectTest, ContainsNearTheEdgesOnly) {
  OutLineRect rect(100, 100, 50, 40, 0, 9, 0, -1);
  OutLineRect reversed(150, 100, -50, 40, 0, 9, 0, -1);
  struct Case {
    int px, py, hit, reversed_hit;
  } cases[] = {
      {125, 96, 1, 0},   // top edge
      {125, 120, 0, 0},  // inside, away from the edges
      {153, 120, 1, 1},  // right edge
      {160, 120, 0, 0},
      {95, 95, 1, 1},    // corner, bounds included
      {94, 100, 0, 0},
      {125, 145, 1, 0},  // bottom edge
      {155, 145, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rect.Contains(c.px, c.py), c.hit) << c.px << "," << c.py;
    // With the width turned round the top and bottom ranges are empty:
    // only the left and right edges are hit.
    EXPECT_EQ(reversed.Contains(c.px, c.py), c.reversed_hit) << c.px << "," << c.py;
  }
  // Both sizes turned round: no range overlaps, nothing is hit.
  OutLineRect both(150, 140, -50, -40, 0, 9, 0, -1);
  EXPECT_EQ(both.Contains(150, 140), 0);
  EXPECT_EQ(both.Contains(100, 100), 0);
  FilledRect filled(100, 100, 50, 40, 0, -1);
  EXPECT_EQ(filled.Contains(125, 120), 1);
  EXPECT_EQ(filled.Contains(96, 96), 1);
  EXPECT_EQ(filled.Contains(94, 120), 0);
}

TEST(RectOutputTest, Elements) {
  FilledRect filled(10, -20, 30, 40, 3, -1);
  filled.position = 7;
  OutLineRect outline(1, 2, -3, 4, 5, 6, 2, -1);
  outline.position = 8;
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.Write(f); }),
            "<FILLEDRECT x=10 y=-20 width=30 height=40 fcolor=3 position=7></FILLEDRECT>\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { outline.Write(f); }),
            "<OUTLINERECT x=1 y=2 width=-3 height=4 fcolor=5 linewidth=6 linestyle=2 "
            "position=8></OUTLINERECT>\n");
  // A zero size is left out of documents but kept in templates.
  filled.width = 0;
  outline.height = 0;
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.Write(f); }), "");
  EXPECT_EQ(WrittenText([&](FILE* f) { outline.Write(f); }), "");
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.WriteTemplate(f); }),
            "<FILLEDRECT x=10 y=-20 width=0 height=40 fcolor=3 position=7></FILLEDRECT>\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { outline.WriteTemplate(f); }),
            "<OUTLINERECT x=1 y=2 width=-3 height=0 fcolor=5 linewidth=6 linestyle=2 "
            "position=8></OUTLINERECT>\n");
}

TEST(RectOutputTest, PostScript) {
  PaperHeight = 842;
  FilledRect filled(10, 20, 30, 40, 3, -1);
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.WritePostScript(f); }),
            "[] 0 setdash\n"
            "newpath 10 822 moveto c3 0 -40 rlineto 30 0 rlineto 0 40 rlineto closepath fill\n");
  struct Case {
    int style;
    const char* text;
  } cases[] = {
      {0, "[] 0 setdash\nnewpath 10 822 moveto c3 1 setlinecap 1 setlinejoin 2 setlinewidth "
          "0 -40 rlineto 30 0 rlineto 0 40 rlineto closepath stroke\n"},
      {4, "[3 4 3 1] 0 setdash\nnewpath 10 822 moveto c3 0 setlinecap 2 setlinewidth "
          "0 -40 rlineto 30 0 rlineto 0 40 rlineto closepath stroke\n"},
      {5, "[16 4] 0 setdash\nnewpath 10 822 moveto c3 0 setlinecap 2 setlinewidth "
          "0 -40 rlineto 30 0 rlineto 0 40 rlineto closepath stroke\n"},
      // No dash of its own: solid, whatever the outline before it used.
      {7, "[] 0 setdash\nnewpath 10 822 moveto c3 0 setlinecap 2 setlinewidth "
          "0 -40 rlineto 30 0 rlineto 0 40 rlineto closepath stroke\n"},
  };
  for (const Case& c : cases) {
    OutLineRect outline(10, 20, 30, 40, 3, 2, c.style, -1);
    EXPECT_EQ(WrittenText([&](FILE* f) { outline.WritePostScript(f); }), c.text) << c.style;
  }
  // Negative sizes print as they are; a zero size prints nothing.
  PaperHeight = 792;
  FilledRect reversed(10, 20, -30, -40, 0, -1);
  EXPECT_EQ(WrittenText([&](FILE* f) { reversed.WritePostScript(f); }),
            "[] 0 setdash\n"
            "newpath 10 772 moveto c0 0 40 rlineto -30 0 rlineto 0 -40 rlineto closepath fill\n");
  OutLineRect empty(10, 20, 0, 40, 3, 2, 0, -1);
  EXPECT_EQ(WrittenText([&](FILE* f) { empty.WritePostScript(f); }), "");
}

TEST(RectEncodeTest, CreationRecordsByteForByte) {
  int length = 0;
  FilledRect filled(640, 256, 320, 512, 5, 17);
  std::unique_ptr<MessageRecord> record(filled.Encode(3, &length));
  EXPECT_EQ(length, 68);
  EXPECT_EQ(record->bytes, RecordWords(68, {{12, 3},
                                            {20, 17},
                                            {24, 2},
                                            {32, 3},
                                            {36, 0x3F000000},  // 640 / 1280 = 0.5
                                            {40, 0x3E800000},  // 256 / 1024 = 0.25
                                            {44, 0x3F400000},  // 960 / 1280 = 0.75
                                            {48, 0x3F400000},  // 768 / 1024 = 0.75
                                            {52, 5},
                                            {64, 5}}));

  // Unordered corners and a zero size are encoded as they are.
  OutLineRect outline(1280, 0, -640, 0, 2, 4, 3, -1);
  record.reset(outline.Encode(9, &length));
  EXPECT_EQ(length, 64);
  EXPECT_EQ(record->bytes, RecordWords(64, {{12, 3},
                                            {20, 0xFFFFFFFF},
                                            {24, 3},
                                            {32, 9},
                                            {36, 0x3F800000},  // 1.0
                                            {44, 0x3F000000},  // 0.5
                                            {52, 2},
                                            {56, 3},
                                            {60, 4}}));
}

}  // namespace
