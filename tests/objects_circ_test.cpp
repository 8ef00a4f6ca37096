// Filled and outlined ellipses: drawing at any zoom, the focal hit tests,
// elements, PostScript and creation records.
#include <gtest/gtest.h>

#include <memory>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/FilledCirc.h"
#include "objects/OutLineCirc.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"

namespace {

class CircDrawTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(target.Open()); }
  void TearDown() override { target.Close(); }
  DrawTarget target;
};

TEST_F(CircDrawTest, FilledInsideItsBoxOnBothTargets) {
  FilledCirc circle(50, 40, 100, 60, 3, -1);
  circle.Draw(1.0f, 0, 0);
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    EXPECT_EQ(target.At(d, 100, 70), PixelTable[3]);  // centre
    EXPECT_EQ(target.At(d, 52, 70), PixelTable[3]);   // near the left end of the axis
    EXPECT_EQ(target.At(d, 52, 42), target.white);    // corner of the box
    EXPECT_EQ(target.At(d, 148, 98), target.white);
    // Nothing outside the box, and about pi/4 of it filled.
    EXPECT_EQ(target.Count(d, 50, 40, 101, 61, PixelTable[3]), target.CountAll(d, PixelTable[3]));
    EXPECT_NEAR(target.CountAll(d, PixelTable[3]), 3.14159 / 4 * 100 * 60, 150);
  }
}

TEST_F(CircDrawTest, ZoomAndOffsets) {
  FilledCirc circle(50, 40, 40, 20, 2, -1);
  circle.Draw(2.0f, 10, 5);  // box (110, 85), 80 x 40
  target.Sync();
  EXPECT_EQ(target.At(target.pixmap, 150, 105), PixelTable[2]);
  EXPECT_EQ(target.At(target.pixmap, 112, 105), PixelTable[2]);
  EXPECT_EQ(target.At(target.pixmap, 106, 105), target.white);
  EXPECT_EQ(target.At(target.pixmap, 194, 105), target.white);
  EXPECT_EQ(target.Count(target.pixmap, 110, 85, 81, 41, PixelTable[2]),
            target.CountAll(target.pixmap, PixelTable[2]));
}

TEST_F(CircDrawTest, NegativeSizesDrawTheTurnedBox) {
  FilledCirc forward(50, 100, 100, 50, 5, -1);
  FilledCirc reversed(150, 150, -100, -50, 6, -1);
  forward.Draw(1.0f, 0, 0);
  target.Sync();
  int forward_count = target.CountAll(target.pixmap, PixelTable[5]);
  target.Clear();
  reversed.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[6]), forward_count);
  EXPECT_EQ(target.At(target.pixmap, 100, 125), PixelTable[6]);
  EXPECT_EQ(reversed.width, -100);
}

TEST_F(CircDrawTest, ZeroSizeFilledEllipseStaysVisible) {
  FilledCirc dot(60, 60, 0, 0, 4, -1);
  dot.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_GE(target.Count(target.pixmap, 58, 58, 4, 4, PixelTable[4]), 1);
  EXPECT_GE(target.Count(target.window, 58, 58, 4, 4, PixelTable[4]), 1);
  target.Clear();
  FilledCirc small(200, 200, 1, 1, 4, -1);
  small.Draw(0.5f, 0, 0);  // scaled to 0, kept at 1
  target.Sync();
  EXPECT_GE(target.CountAll(target.pixmap, PixelTable[4]), 1);
}

// X draws nothing of an arc whose width and size pass its 16-bit extents;
// such an outline is filled with what its stroke covers, so that every
// overflowing width shows what 16000, which X still draws, shows.
TEST_F(CircDrawTest, VeryWideOutlinesShowWhatTheirStrokeCovers) {
  const int all = target.width * target.height;
  for (int linewidth : {16000, 32568, 32600, 40000, 65535, 1000000}) {
    target.Clear();
    OutLineCirc(100, 100, 200, 100, 4, linewidth, 0, -1).Draw(1.0f, 0, 0);
    target.Sync();
    for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)})
      EXPECT_EQ(target.CountAll(d, PixelTable[4]), all) << linewidth;
  }
  // A circle of radius 15000 round (-13300, 150), 3000 wide: its band
  // starts 13500 from the centre, at x 200 on row 150, and the hole stays.
  target.Clear();
  OutLineCirc(-28300, -14850, 30000, 30000, 4, 3000, 0, -1).Draw(1.0f, 0, 0);
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    EXPECT_EQ(target.Count(d, 0, 150, 198, 1, PixelTable[4]), 0);
    EXPECT_EQ(target.Count(d, 202, 150, 198, 1, PixelTable[4]), 198);
    EXPECT_EQ(target.Count(d, 250, 0, 150, target.height, PixelTable[4]), 150 * target.height);
  }
}

TEST_F(CircDrawTest, OutlineWidthAndDashes) {
  OutLineCirc circle(50, 50, 100, 100, 0, 5, 0, -1);
  circle.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.At(target.pixmap, 100, 100), target.white);  // not filled
  // Width 5 round the leftmost point (50, 100).
  EXPECT_EQ(target.Count(target.pixmap, 40, 100, 20, 1, PixelTable[0]), 5);
  int solid = target.CountAll(target.window, PixelTable[0]);

  target.Clear();
  OutLineCirc dashed(50, 50, 100, 100, 0, 5, 2, -1);  // {4, 4}
  dashed.Draw(1.0f, 0, 0);
  target.Sync();
  int dashes = target.CountAll(target.window, PixelTable[0]);
  EXPECT_GT(dashes, solid / 3);
  EXPECT_LT(dashes, solid * 2 / 3);

  target.Clear();
  OutLineCirc thin(50, 50, 100, 100, 0, 1, 0, -1);
  thin.Draw(0.5f, 0, 0);  // width 0.5 drawn as 1
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 20, 50, 10, 1, PixelTable[0]), 1);
}

TEST(CircContainsTest, FocalSums) {
  FilledCirc filled(100, 100, 100, 50, 0, -1);
  OutLineCirc outline(100, 100, 100, 50, 0, 3, 0, -1);
  struct Case {
    int px, py, filled_hit, outline_hit;
  } cases[] = {
      {150, 125, 1, 0},  // centre: inside, far from the outline
      {200, 125, 1, 1},  // on the curve
      {201, 125, 1, 1},
      {204, 125, 0, 0},  // 108 > 105 and > 106
      {150, 99, 1, 1},   // just above the top
      {150, 95, 0, 1},   // 105.4: outside the fill's band, inside the outline's
      {150, 94, 0, 0},   // 106.5
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filled.Contains(c.px, c.py), c.filled_hit) << c.px << "," << c.py;
    EXPECT_EQ(outline.Contains(c.px, c.py), c.outline_hit) << c.px << "," << c.py;
  }
}

TEST(CircContainsTest, OutlineCircleAndTruncatedFocalDistance) {
  // A circle: both foci at the centre, a hit when 35 <= 2d <= 45 (width 0).
  OutLineCirc circle(100, 100, 40, 40, 0, 0, 0, -1);
  struct Case {
    int px, hit;
  } cases[] = {{137, 0}, {138, 1}, {142, 1}, {143, 0}, {120, 0}};
  for (const Case& c : cases) EXPECT_EQ(circle.Contains(c.px, 120), c.hit) << c.px;
  // (h/2)^2 - (w/2)^2 = 2499.75 is taken as 2499: this point hits only so.
  OutLineCirc needle(0, 0, 1, 100, 0, 2, 0, -1);
  EXPECT_EQ(needle.Contains(15, 20), 1);
  EXPECT_EQ(needle.Contains(15, 80), 1);
  // A negative size under the square root of the filled test: no hit.
  FilledCirc degenerate(100, 100, -200, 10, 0, -1);
  EXPECT_EQ(degenerate.Contains(100, 105), 0);
}

TEST(CircOutputTest, ElementsAndPostScript) {
  PaperHeight = 842;
  FilledCirc filled(100, 900, 50, 20, 2, -1);
  OutLineCirc outline(100, 900, 50, 20, 2, 3, 2, -1);
  filled.position = 4;
  outline.position = 5;
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.Write(f); }),
            "<FILLEDCIRC x=100 y=900 width=50 height=20 fcolor=2 position=4></FILLEDCIRC>\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { outline.WriteTemplate(f); }),
            "<OUTLINECIRC x=100 y=900 width=50 height=20 fcolor=2 linewidth=3 linestyle=2 "
            "position=5></OUTLINECIRC>\n");
  // cy = 842 - 900 - 10 = -68: the origin moves back by 68 after the arc.
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.WritePostScript(f); }),
            "[] 0 setdash\n"
            "newpath c2 125 -68 translate 2.500000 1 scale 0 0 10 0 360 arc 0.400000 1 scale "
            "fill -125 68 translate stroke\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { outline.WritePostScript(f); }),
            "[4 4] 0 setdash\n"
            "newpath c2 0 setlinecap 3 setlinewidth 125 -68 translate 2.500000 1 scale 0 0 10 0 "
            "360 arc 0.400000 1 scale -125 68 translate stroke\n");
  // Halves truncate toward zero; odd and negative sizes print as they are.
  OutLineCirc odd(10, 20, -7, 3, 1, 1, 0, -1);
  EXPECT_EQ(WrittenText([&](FILE* f) { odd.WritePostScript(f); }),
            "[] 0 setdash\n"
            "newpath c1 0 setlinecap 1 setlinewidth 7 821 translate -2.333333 1 scale 0 0 1 0 "
            "360 arc -0.428571 1 scale -7 -821 translate stroke\n");
  // A zero size is left out of documents and PostScript, kept in templates.
  filled.height = 0;
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.Write(f); }), "");
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.WritePostScript(f); }), "");
  EXPECT_EQ(WrittenText([&](FILE* f) { filled.WriteTemplate(f); }),
            "<FILLEDCIRC x=100 y=900 width=50 height=0 fcolor=2 position=4></FILLEDCIRC>\n");
}

TEST(CircEncodeTest, CreationRecordsByteForByte) {
  int length = 0;
  FilledCirc filled(0, 512, 1280, 512, 7, 4);
  std::unique_ptr<MessageRecord> record(filled.Encode(1, &length));
  EXPECT_EQ(length, 68);
  EXPECT_EQ(record->bytes, RecordWords(68, {{12, 3},
                                            {20, 4},
                                            {24, 4},
                                            {32, 1},
                                            {40, 0x3F000000},  // 512 / 1024
                                            {44, 0x3F800000},  // 1280 / 1280
                                            {48, 0x3F800000},  // 1024 / 1024
                                            {52, 7},
                                            {64, 7}}));
  OutLineCirc outline(320, 256, 320, 256, 1, 2, 5, 66);
  record.reset(outline.Encode(2, &length));
  EXPECT_EQ(length, 64);
  EXPECT_EQ(record->bytes, RecordWords(64, {{12, 3},
                                            {20, 66},
                                            {24, 5},
                                            {32, 2},
                                            {36, 0x3E800000},  // 0.25
                                            {40, 0x3E800000},
                                            {44, 0x3F000000},  // 0.5
                                            {48, 0x3F000000},
                                            {52, 1},
                                            {56, 5},
                                            {60, 2}}));
}

}  // namespace
