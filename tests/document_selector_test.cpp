// The page selector drawn into a window and a pixmap and read back: the
// column's geometry, the current page's bracket and black title bar,
// names cut to 13 characters, overlay thumbnails with the arrow of the
// current one and the second sheet, and a column longer than X reaches.
#include <gtest/gtest.h>

#include <string>

#include "base/Palette.h"
#include "document/PageSelector.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/FilledRect.h"
#include "objects/GroupObject.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/TextFonts.h"
#include "text/FontCache.h"

namespace {

constexpr int kWidth = 200, kHeight = 700;

class SelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.Open(kWidth, kHeight));
    CountXErrors();
    UseFontMap(nullptr);
    OverlayIconPixmap = 0;  // rendered anew on this connection
  }
  void TearDown() override {
    target.Sync();
    EXPECT_EQ(XErrorCount(), 0);
    target.Close();
  }
  // Both targets must show the same; the pixmap is read.
  unsigned long At(int x, int y) {
    target.Sync();
    EXPECT_EQ(target.At(target.window, x, y), target.At(target.pixmap, x, y)) << x << "," << y;
    return target.At(target.pixmap, x, y);
  }
  int Count(int x, int y, int w, int h, int index) {
    target.Sync();
    return target.Count(target.pixmap, x, y, w, h, PixelTable[index]);
  }
  InkBox Ink(int x, int y, int w, int h) {
    target.Sync();
    return InkIn(target.display, target.pixmap, x, y, w, h, target.white);
  }

  DrawTarget target;
};

TEST_F(SelectorTest, TwoPagesSecondCurrent) {
  TavoPageList document;
  TavoPage* first = document.Page(0);
  first->backg = 3;
  first->AddObject(first->CurrentLayer(), new FilledRect(100, 100, 200, 200, 4, -1));
  // Reaches past the thumbnail's bottom: cut at its edge.
  first->AddObject(first->CurrentLayer(), new FilledRect(0, 800, 1280, 1024, 4, -1));
  document.Append(new TavoPage);
  document.SetCurrent(1);
  document.DrawSelector();

  // First thumbnail at (8, 35), 89 x 126, its frame one pixel outside.
  EXPECT_EQ(At(8, 35), PixelTable[3]);
  EXPECT_EQ(At(96, 150), PixelTable[3]);
  EXPECT_EQ(At(7, 100), PixelTable[0]);
  EXPECT_EQ(At(98, 100), PixelTable[0]);
  EXPECT_EQ(At(50, 162), PixelTable[0]);
  EXPECT_EQ(At(30, 60), PixelTable[4]) << "the page drawn at 0.15 with the thumbnail's offset";
  EXPECT_EQ(At(50, 158), PixelTable[4]);
  EXPECT_EQ(At(50, 166), PixelTable[7]) << "clipped to the thumbnail";
  // Not current: a white title bar without a name, and no bracket.
  EXPECT_EQ(Count(11, 14, 83, 16, 0), 0);
  EXPECT_EQ(Count(0, 0, kWidth, 170, 1), 0);

  // Second at (8, 196): a black title bar, a red bracket from 185 to 328.
  EXPECT_EQ(At(8, 196), PixelTable[7]);
  EXPECT_EQ(At(7, 250), PixelTable[0]);
  EXPECT_EQ(Count(11, 175, 83, 16, 0), 83 * 16);
  EXPECT_GT(Count(100, 183, 1, 4, 1), 0) << "top of the bracket, beside the title bar";
  EXPECT_EQ(Count(100, 187, 1, 8, 1), 0);
  EXPECT_GT(Count(50, 326, 1, 4, 1), 0) << "bottom of the bracket";
  EXPECT_EQ(Count(50, 331, 1, 20, 1), 0);
  EXPECT_EQ(Count(50, 188, 1, 138, 1), 0);
  EXPECT_GT(Count(0, 250, 5, 1, 1), 0) << "left side";
  EXPECT_GT(Count(101, 250, 5, 1, 1), 0) << "right side";
  EXPECT_GT(Count(0, 326, 5, 2, 1), 0);
  EXPECT_EQ(Count(0, 186, 5, 1, 1) + Count(101, 186, 5, 1, 1), 4);
}

TEST_F(SelectorTest, NamesShowTheirFirstThirteenCharacters) {
  XFontStruct* times = CachedFontInfo(LoadFont(target.display, "Times-Roman", 12.0f));
  ASSERT_NE(times, nullptr);
  TavoPageList document;
  TavoPage* page = document.Page(0);
  free(page->name);
  page->name = strdup("Abcdefghijklmnopqrst");
  document.Append(new TavoPage);
  document.SetCurrent(1);  // the named page is not current: black text on white
  document.DrawSelector();
  EXPECT_EQ(Ink(0, 10, kWidth, 22), TextInk(times, 13, 26, "Abcdefghijklm"));

  // The current page's name: white inside the black bar, nothing outside.
  target.Clear();
  document.SetCurrent(0);
  document.DrawSelector();
  EXPECT_GT(Count(11, 14, 83, 16, 7), 0);
  EXPECT_EQ(Count(11, 14, 83, 16, 0) + Count(11, 14, 83, 16, 7), 83 * 16);
}

TEST_F(SelectorTest, OverlaysUnderTheCurrentPage) {
  TavoPageList document;
  TavoPage* page = document.Page(0);
  page->overlays = new TavoOverlayList;
  TavoOverlay* shown = new TavoOverlay(1);
  TavoOverlay* separate = new TavoOverlay(1);
  TavoOverlay* grouped = new TavoOverlay(1);
  separate->Layer(0)->Add(new FilledRect(0, 0, 400, 400, 1, -1));
  shown->Layer(0)->Add(new FilledRect(200, 600, 200, 200, 5, -1));
  shown->active = 1;
  DrawObject* member = new FilledRect(0, 0, 400, 400, 2, -1);
  grouped->Layer(0)->Add(new GroupObject(&member, 1, -1));
  page->overlays->Append(separate);
  page->overlays->Append(shown);
  page->overlays->Append(grouped);
  page->overlays->SetCurrent(0);
  page->displayList->InsertOverlays(page->overlays);
  separate->SetShown(false);
  grouped->SetShown(false);
  document.SetCurrent(0);
  document.DrawSelector();

  // The active overlay is merged into the page thumbnail; the others are
  // thumbnails of their own at x 22, 8 pixels apart.
  EXPECT_EQ(At(50, 140), PixelTable[5]) << "the active overlay merged into the page";
  EXPECT_EQ(At(10, 37), PixelTable[7]) << "hidden objects of a separate overlay";
  EXPECT_EQ(At(22, 169), PixelTable[1]) << "separate overlay at (22, 169)";
  EXPECT_EQ(At(71, 218), PixelTable[1]);
  EXPECT_EQ(At(21, 200), PixelTable[0]);
  EXPECT_EQ(At(97, 200), PixelTable[0]);
  EXPECT_EQ(At(22, 282), PixelTable[2]) << "a group's member drawn on its overlay";
  EXPECT_EQ(At(60, 380), PixelTable[7]);
  EXPECT_EQ(At(60, 388), PixelTable[0]);

  // The arrow beside the current overlay, left of it and centred.
  EXPECT_EQ(At(6, 220), PixelTable[0]) << "outline at the tip";
  EXPECT_EQ(At(7, 220), RgbPixel(0, 0, 255));
  EXPECT_EQ(At(6, 216), RgbPixel(190, 190, 190));
  EXPECT_EQ(Count(0, 282, 20, 106, 0), 0) << "no arrow beside the other";

  // A second sheet for the active overlay; the bracket encloses both
  // thumbnails (bottom at 165 + 2 x 113 + 2).
  EXPECT_EQ(At(101, 100), PixelTable[0]);
  EXPECT_EQ(At(60, 31), PixelTable[0]);
  EXPECT_GT(Count(50, 391, 1, 4, 1), 0);
  EXPECT_GT(Count(0, 380, 5, 1, 1), 0);
  EXPECT_EQ(Count(50, 396, 1, 20, 1), 0);
}

TEST_F(SelectorTest, ColumnBeyondTheXCoordinateRangeDoesNotWrapOntoTheTop) {
  TavoPageList document;
  // Thumbnails from y 65536 on would land on the top of the column if
  // their coordinates wrapped.
  for (int i = 1; i < 420; ++i) {
    TavoPage* page = new TavoPage;
    if (i >= 210) page->backg = 2;
    document.Append(page);
  }
  document.SetCurrent(419);
  document.DrawSelector();
  EXPECT_EQ(Count(0, 0, kWidth, kHeight, 2), 0);
  EXPECT_EQ(Count(0, 0, kWidth, kHeight, 1), 0);
}

}  // namespace
