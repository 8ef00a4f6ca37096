// The telepointer: its picture, the shared image, drawing on the window
// only near the edges, and its element, box and record.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "objects/TavoPointer.h"
#include "objects/TelepointerIcon.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"

namespace {

// The picture, its mask's 4-byte rows and the hot spot below are those of a
// 32 x 32 icon.
static_assert(kPointerSize == 32, "these tests were drawn for a 32 x 32 telepointer");
static_assert(sizeof TelepointerMaskBits == 32 * 4, "a 32 x 32 mask has rows of 4 bytes");

// The picture pixel at (column, row), read through the table's layout.
int Icon(int column, int row) { return TelepointerIcon[(31 - column) * 32 + (31 - row)]; }
bool Opaque(int column, int row) {
  return column >= 0 && column < 32 && row >= 0 && row < 32 && Icon(column, row) != 0;
}
std::set<int> RowColumns(int row) {
  std::set<int> columns;
  for (int c = 0; c < 32; c++)
    if (Icon(c, row)) columns.insert(c);
  return columns;
}

TEST(TelepointerIconTest, ColoursAndCounts) {
  int counts[256] = {};
  for (unsigned char v : TelepointerIcon) counts[v]++;
  EXPECT_EQ(counts[0], 617);
  EXPECT_EQ(counts[1], 299);
  EXPECT_EQ(counts[7], 108);
  EXPECT_EQ(counts[0] + counts[1] + counts[7], 1024);
  // Entry 0 is the bottom-right pixel, entry 1023 the top-left, entry 31
  // the top-right (the tip).
  EXPECT_EQ(TelepointerIcon[0], 0);
  EXPECT_EQ(TelepointerIcon[1023], 0);
  EXPECT_NE(TelepointerIcon[31], 0);
}

TEST(TelepointerIconTest, ArrowShape) {
  EXPECT_EQ(RowColumns(0), (std::set<int>{29, 30, 31}));  // the tip
  EXPECT_NE(Icon(30, 1), 0);                               // the hot spot
  // The left barb reaches column 4 on rows 13 and 14, and no other row of
  // the head comes that far.
  for (int row = 0; row <= 22; row++) {
    int first = *RowColumns(row).begin();
    if (row == 13 || row == 14)
      EXPECT_EQ(first, 4) << row;
    else
      EXPECT_GT(first, 4) << row;
  }
  // Row 27: the shaft's end (0 to 8) and the lower barb (17 and 18).
  EXPECT_EQ(RowColumns(27), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 17, 18}));
  for (int row = 28; row < 32; row++) EXPECT_LT(*RowColumns(row).rbegin(), 9) << row;
  EXPECT_EQ(RowColumns(31), (std::set<int>{2, 3, 4}));
}

TEST(TelepointerIconTest, WhiteOutlineRoundARedBody) {
  for (int row = 0; row < 32; row++) {
    for (int c = 0; c < 32; c++) {
      if (!Icon(c, row)) continue;
      bool side_open = !Opaque(c - 1, row) || !Opaque(c + 1, row) || !Opaque(c, row - 1) ||
                       !Opaque(c, row + 1);
      bool corner_open = !Opaque(c - 1, row - 1) || !Opaque(c + 1, row - 1) ||
                         !Opaque(c - 1, row + 1) || !Opaque(c + 1, row + 1);
      // Every pixel at the edge of the arrow is white; white pixels lie on
      // the edge (touching the outside at least at a corner).
      if (side_open) {
        EXPECT_EQ(Icon(c, row), 7) << c << "," << row;
      }
      if (Icon(c, row) == 7) {
        EXPECT_TRUE(side_open || corner_open) << c << "," << row;
      }
    }
  }
}

TEST(TelepointerIconTest, MaskIsTheOpaqueArea) {
  for (int row = 0; row < 32; row++)
    for (int c = 0; c < 32; c++) {
      bool bit = (TelepointerMaskBits[row * 4 + c / 8] >> (c % 8)) & 1;
      EXPECT_EQ(bit, Icon(c, row) != 0) << c << "," << row;
    }
}

TEST(TelepointerTest, ElementBoxAndRecord) {
  TavoPointer pointer;
  EXPECT_EQ(pointer.Number(), -99);
  EXPECT_EQ(pointer.GetType(), 42);
  EXPECT_EQ(pointer.width, 32);
  EXPECT_EQ(pointer.height, 32);
  EXPECT_EQ(pointer.visible, 1);
  EXPECT_EQ(pointer.status, 0);
  EXPECT_EQ(pointer.Clone(), nullptr);
  EXPECT_EQ(pointer.SwapState(nullptr), nullptr);

  pointer.MoveTo(5, 6);
  EXPECT_EQ(pointer.status, 1);
  EXPECT_EQ(WrittenText([&](FILE* f) { pointer.Write(f); }),
            "<POINTER x=5 y=6 status=1></POINTER>\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { pointer.WriteTemplate(f); }),
            "<POINTER x=5 y=6 status=1></POINTER>\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { pointer.WritePostScript(f); }), "");

  pointer.MoveTo(100, 100);
  int x1, y1, x2, y2;
  pointer.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 65);
  EXPECT_EQ(y1, 94);
  EXPECT_EQ(x2, 107);
  EXPECT_EQ(y2, 136);
  pointer.MoveTo(10, 2);  // not clamped at the page's edge
  pointer.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, -25);
  EXPECT_EQ(y1, -4);
  EXPECT_EQ(pointer.Contains(-25, -4), 1);
  EXPECT_EQ(pointer.Contains(-26, 0), 0);

  pointer.MoveTo(640, 512);
  int length = 0;
  std::unique_ptr<MessageRecord> record(pointer.Encode(3, &length));
  EXPECT_EQ(length, 44);
  EXPECT_EQ(record->bytes, RecordWords(44, {{12, 3},
                                            {20, 0xFFFFFF9D},  // -99
                                            {24, 42},
                                            {32, 3},
                                            {36, 0x3F000000},
                                            {40, 0x3F000000}}));
}

// One connection for the whole binary: the pointer image lives on it.
class TelepointerDrawTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    target = new DrawTarget;
    if (!target->Open(300, 200)) {
      delete target;
      target = nullptr;
    }
  }
  static void TearDownTestSuite() {
    if (target) target->Close();
    delete target;
    target = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(target, nullptr);
    target->Clear();
    if (TelepointerImagePending) {
      TavoPointer builder;
      builder.BuildImage();
    }
    ASSERT_EQ(TelepointerImagePending, 0);
  }
  // Whether the window shows the picture with its top left at (x, y).
  void ExpectPictureAt(int x, int y) {
    target->Sync();
    for (int row = 0; row < 32; row++)
      for (int c = 0; c < 32; c++) {
        unsigned long want = Icon(c, row) ? PixelTable[Icon(c, row)] : target->white;
        ASSERT_EQ(PixelAt(target->display, target->window, x + c, y + row), want)
            << "picture pixel " << c << "," << row;
      }
  }
  int WindowPixels(unsigned long pixel) {
    return CountPixels(target->display, target->window, 0, 0, 300, 200, pixel);
  }
  static DrawTarget* target;
};
DrawTarget* TelepointerDrawTest::target = nullptr;

TEST_F(TelepointerDrawTest, ImageIsBuiltOnceFromTheIcon) {
  Pixmap image = TelepointerPixmap;
  ASSERT_NE(image, 0u);
  ASSERT_NE(TelepointerMask, 0u);
  for (int row = 0; row < 32; row += 3)
    for (int c = 0; c < 32; c++)
      ASSERT_EQ(PixelAt(target->display, image, c, row), PalettePixel(Icon(c, row)))
          << c << "," << row;
  // Paint over one pixel: a further pointer must not rebuild the image.
  XGCValues values;
  values.foreground = PixelTable[4];
  GC gc = XCreateGC(target->display, image, GCForeground, &values);
  XDrawPoint(target->display, image, gc, 30, 1);
  XFreeGC(target->display, gc);
  TavoPointer second(1, 2, 1);
  EXPECT_EQ(TelepointerPixmap, image);
  EXPECT_EQ(PixelAt(target->display, image, 30, 1), PixelTable[4]);
  // Put the hot spot back for the other tests.
  TelepointerImagePending = 1;
  second.BuildImage();
  EXPECT_EQ(TelepointerPixmap, image);
  EXPECT_EQ(PixelAt(target->display, image, 30, 1), PixelTable[1]);
}

TEST_F(TelepointerDrawTest, WithoutAWindowNothingIsBuilt) {
  Window window = DrawWindow;
  DrawWindow = 0;
  TelepointerImagePending = 1;
  TavoPointer pointer;
  EXPECT_EQ(TelepointerImagePending, 1);
  DrawWindow = window;
  pointer.BuildImage();
  EXPECT_EQ(TelepointerImagePending, 0);
}

// The tip on the zoomed place of the page position; offsets do not apply.
TEST_F(TelepointerDrawTest, HotSpotOnTheZoomedPointAndWindowOnly) {
  struct Case {
    int x, y;
    float zoom;
    int tipX, tipY;
  } cases[] = {{100, 100, 1.0f, 100, 100}, {60, 50, 2.0f, 120, 100},
               {201, 151, 0.5f, 100, 75}, {67, 41, 1.5f, 100, 61}};
  for (const Case& c : cases) {
    target->Clear();
    TavoPointer pointer;
    pointer.MoveTo(c.x, c.y);
    pointer.Draw(c.zoom, 40, 40);
    ExpectPictureAt(c.tipX - 30, c.tipY - 1);
    EXPECT_EQ(PixelAt(target->display, target->window, c.tipX, c.tipY), PixelTable[1]);
    long long cx, cy;
    pointer.Corner(c.zoom, &cx, &cy);
    EXPECT_EQ(cx, c.tipX - 30);
    EXPECT_EQ(cy, c.tipY - 1);
    EXPECT_EQ(CountPixels(target->display, target->pixmap, 0, 0, 300, 200, target->white),
              300 * 200);
  }
}

TEST_F(TelepointerDrawTest, CornerRaisedToZeroNearTheEdges) {
  struct Case {
    int x, y, left, top;
  } cases[] = {{10, 0, 0, 0}, {29, 50, 0, 49}, {200, 0, 170, 0}, {-40, -40, 0, 0}};
  for (const Case& c : cases) {
    target->Clear();
    TavoPointer pointer(c.x, c.y, 1);
    pointer.Draw(1.0f, 0, 0);
    ExpectPictureAt(c.left, c.top);
  }
}

TEST_F(TelepointerDrawTest, CopiedPlainWhateverFunctionWasLeft) {
  // A background that an inverting copy would change.
  FillPaletteRect(0, 0, 300, 200, 2);
  SetDrawFunction(GXxor);
  TavoPointer pointer(100, 100, 1);
  pointer.Draw(1.0f, 0, 0);
  target->Sync();
  EXPECT_EQ(PixelAt(target->display, target->window, 100, 100), PixelTable[1]);
  EXPECT_EQ(PixelAt(target->display, target->window, 70, 99), PixelTable[2]);  // masked out
  // The mask is not left on the GC: later drawing reaches the whole window.
  SetDrawFunction(GXcopy);
  SetDrawColour(PixelTable[4]);
  XFillRectangle(target->display, target->window, DrawWindowGC, 0, 0, 300, 200);
  target->Sync();
  EXPECT_EQ(WindowPixels(PixelTable[4]), 300 * 200);
}

TEST_F(TelepointerDrawTest, StatusZeroOrNoImageDrawsNothing) {
  TavoPointer hidden(100, 100, 0);
  hidden.Draw(1.0f, 0, 0);
  hidden.DrawShape(0, 0, 1.0f);
  target->Sync();
  EXPECT_EQ(WindowPixels(target->white), 300 * 200);

  Pixmap image = TelepointerPixmap;
  TelepointerPixmap = 0;
  TavoPointer shown(100, 100, 1);
  shown.Draw(1.0f, 0, 0);
  TelepointerPixmap = image;
  target->Sync();
  EXPECT_EQ(WindowPixels(target->white), 300 * 200);

  shown.DrawShape(5, 5, 3.0f);  // as Draw at zoom 1 without offsets
  ExpectPictureAt(70, 99);
}

}  // namespace
