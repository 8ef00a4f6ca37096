// What the handlers put on the screen, read back from the backing pixmap
// and the window: objects drawn at once, changes that redraw the page, and
// the zoom field at 50% and 200%.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <Xm/TextF.h>
#include <unistd.h>

#include <string>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "objects/ImageObj.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageCommands.h"
#include "receiver/PageDamage.h"
#include "receiver/ZoomControl.h"
#include "tests/harness/Child.h"
#include "tests/harness/HandlerDocument.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/ReceiverArea.h"
#include "tests/harness/ReceiverDrawTest.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/Units.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

constexpr int kRed = 1, kBlue = 4;

class DrawUnits : public ReceiverDrawTest {
 protected:
  void RedrawPageNow() { SendUnit(UnitOf(36, KIND_POINTER_OFF, 0, 0, 0)); }
  int Count(Drawable d, int x, int y, int w, int h, int index) {
    XSync(display_, False);
    return CountPixels(display_, d, x, y, w, h, PixelTable[index]);
  }
  int InPixmap(int x, int y, int w, int h, int index) {
    return Count(BackingPixmap, x, y, w, h, index);
  }
  std::string ZoomText() {
    char* text = XmTextFieldGetString(zoom_);
    std::string s = text;
    XtFree(text);
    return s;
  }
};

// What a unit draws is sent to the server before its handler returns, so
// that it shows without waiting for anything else to flush: a second
// connection, which sees only what reached the server, reads the window.
// The server may serve that connection first, hence the wait; what was
// never sent never shows.
TEST_F(DrawUnits, EachUnitReachesTheServerAsItsHandlerReturns) {
  Display* other = XOpenDisplay(DisplayString(display_));
  ASSERT_TRUE(other);
  auto seen = [&](int x, int y, int w, int h, int index, int least) {
    int count = 0;
    for (int tries = 0; tries < 100; ++tries, usleep(10000))
      if ((count = CountPixels(other, window_, x, y, w, h, PixelTable[index])) >= least) break;
    return count;
  };
  SendUnit(FilledRectUnit(0, 1, 100, 100, 200, 150, kRed));
  EXPECT_EQ(seen(100, 100, 100, 50, kRed, 5000), 5000) << "a creation unit";
  SendUnit(FilledRectUnit(0, 2, 150, 100, 250, 150, kBlue));
  EXPECT_EQ(seen(150, 100, 50, 50, kBlue, 2500), 2500) << "a creation unit over another";
  SendUnit(ChangeUnit(1, 0, 1));
  EXPECT_EQ(seen(150, 100, 50, 50, kRed, 2500), 2500) << "a raise";
  SendUnit(TextUnit(0, 3, 3, 400, 400, 0, "Helvetica", 24.0f, kBlue));
  SendUnit(CharUnit(0, 3, 'W', 0));
  const int one = seen(380, 360, 80, 80, kBlue, 21);
  EXPECT_GT(one, 20) << "a character added to a text on top";
  SendUnit(CharUnit(0, 3, 'W', 1));
  EXPECT_GT(seen(380, 360, 80, 80, kBlue, one + 20), one + 10) << "another";
  XCloseDisplay(other);
}

TEST_F(DrawUnits, FilledPolygonIsDrawnAtOnceStrokesAtTheNextRedraw) {
  // A triangle's outline as lines, then the polygon made of them: the
  // first line gives its start and end, the others their ends.
  SendUnit(LineUnit(0, 1, 100, 100, 100, 100, kBlue));
  SendUnit(LineUnit(0, 2, 100, 100, 300, 100, kBlue));
  SendUnit(LineUnit(0, 3, 300, 100, 200, 300, kBlue));
  EXPECT_GT(Count(window_, 100, 99, 201, 3, kBlue), 150);
  SendUnit(PointListUnit(18, 0, 4, kRed, 0, 1, 3));
  EXPECT_GT(Count(window_, 150, 120, 100, 40, kRed), 3500);
  EXPECT_GT(InPixmap(150, 120, 100, 40, kRed), 3500);
  // Its segments, hidden, are gone from the window as a redraw takes them.
  EXPECT_EQ(Count(window_, 0, 0, 1280, 1024, kBlue), 0);

  // A stroke is not drawn; its segments stay on the window until a redraw,
  // which draws the polyline where its one segment was.
  SendUnit(LineUnit(0, 10, 500, 500, 700, 500, kBlue, 3));
  SendUnit(PointListUnit(20, 0, 11, kRed, 3, 10, 11));
  EXPECT_EQ(InPixmap(500, 495, 201, 10, kRed), 0);
  EXPECT_GT(InPixmap(500, 495, 201, 10, kBlue), 400);
  RedrawPageNow();
  EXPECT_EQ(InPixmap(500, 495, 201, 10, kBlue), 0);
  EXPECT_GT(InPixmap(500, 495, 201, 10, kRed), 400) << "both ends of the one segment";
}

TEST_F(DrawUnits, ChangesRedrawThePage) {
  SendUnit(FilledRectUnit(0, 1, 100, 100, 200, 150, kRed));
  ASSERT_EQ(InPixmap(100, 100, 100, 50, kRed), 5000);
  MessageRecord move = UnitOf(44, KIND_MODIFY, 1, 3, 0);
  move.PutFloat(36, FracX(400));
  move.PutFloat(40, FracY(0));
  SendUnit(move);
  EXPECT_EQ(InPixmap(100, 100, 100, 50, kRed), 0);
  EXPECT_EQ(InPixmap(500, 100, 100, 50, kRed), 5000);
  EXPECT_EQ(Count(window_, 500, 100, 100, 50, kRed), 5000);
  SendUnit(ChangeUnit(11, 0, 1, kBlue));
  EXPECT_EQ(InPixmap(500, 100, 100, 50, kBlue), 5000);
  // Dissolving a group draws nothing.
  SendUnit(GroupUnit(0, 2, {1}));
  DrawObject* rect = Find(1);
  rect->x = 0;
  SendUnit(ChangeUnit(18, 0, 2));
  EXPECT_EQ(InPixmap(500, 100, 100, 50, kBlue), 5000);

  // A font for a missing object leaves the window alone; a size redraws:
  // the segments that a stroke took stay on the window until then.
  SendUnit(LineUnit(0, 10, 700, 800, 900, 800, kRed, 3));
  SendUnit(PointListUnit(20, 0, 11, kBlue, 3, 10, 11));
  ASSERT_GT(Count(window_, 700, 795, 201, 10, kRed), 400);
  MessageRecord font = UnitOf(36 + 64, KIND_MODIFY, 77, 9, 0);
  font.PutString(36, 64, "Courier");
  SendUnit(font);
  EXPECT_GT(Count(window_, 700, 795, 201, 10, kRed), 400);
  MessageRecord size = UnitOf(40, KIND_MODIFY, 77, 8, 0);
  size.PutFloat(36, 20.0f);
  SendUnit(size);
  EXPECT_EQ(Count(window_, 700, 795, 201, 10, kRed), 0);
}

// What a batch of units links is indexed after the batch, for repaints and
// look-ups alike, so that nothing is left for the first change to do; a
// change then repaints through the index, and a later batch is indexed
// on top of what the first left.
TEST_F(DrawUnits, ABatchLeavesItsObjectsIndexed) {
  SendUnit(FilledRectUnit(0, 1, 100, 100, 200, 150, kRed));
  SendUnit(ChangeUnit(11, 0, 1, kBlue));  // the page's index is built
  for (int batch = 0; batch < 2; ++batch) {
    for (int i = 0; i < 300; ++i)
      SendUnit(FilledRectUnit(0, 10 + batch * 300 + i, 300 + i, 300, 310 + i, 310, kRed));
    EXPECT_FALSE(IndexShownPage(0));
    EXPECT_FALSE(IndexNumbersOf(TheDocument->CurrentPage(), 0));
    IndexArrivals();
    EXPECT_TRUE(IndexShownPage(0)) << batch;
    EXPECT_TRUE(IndexNumbersOf(TheDocument->CurrentPage(), 0)) << batch;
  }
  SendUnit(ChangeUnit(11, 0, 1, kRed));
  EXPECT_EQ(InPixmap(100, 100, 100, 50, kRed), 5000);
}

TEST_F(DrawUnits, ZoomFieldScalesThePage) {
  SendUnit(FilledRectUnit(0, 1, 100, 100, 300, 200, kRed));
  Zoom("50");
  EXPECT_EQ(ZoomText(), "50%");
  EXPECT_EQ(TheDocument->zoom, 0.5f);
  EXPECT_EQ(InPixmap(0, 0, 640, 512, kRed), 100 * 50);
  EXPECT_EQ(InPixmap(50, 50, 100, 50, kRed), 100 * 50);
  Zoom("200%");
  EXPECT_EQ(ZoomText(), "200%");
  EXPECT_EQ(InPixmap(200, 200, 400, 200, kRed), 400 * 200);
  EXPECT_EQ(Count(window_, 200, 200, 400, 200, kRed), 400 * 200);
  EXPECT_EQ(InPixmap(0, 0, 200, 1024, kRed), 0);
  // Text that is no positive number changes nothing and stays as typed.
  for (const char* typed : {"abc", "0", "-50"}) {
    Zoom(typed);
    EXPECT_EQ(ZoomText(), typed);
    EXPECT_EQ(TheDocument->zoom, 2.0f);
  }
  EXPECT_EQ(InPixmap(200, 200, 400, 200, kRed), 400 * 200);
}

TEST_F(DrawUnits, ZoomRefontsTextsAndReloadsImages) {
  SendUnit(TextUnit(0, 5, 5, 100, 100, 0, "Helvetica", 12.0f));
  SendUnit(TextUnit(0, 6, 5, 100, 130, 1, "Helvetica", 20.0f));
  const std::string chars = "Hello";
  for (size_t i = 0; i < chars.size(); ++i)
    SendUnit(CharUnit(0, 6, chars[i], static_cast<int>(i)));
  Text* text = dynamic_cast<Text*>(Find(5));
  ASSERT_NE(text, nullptr);
  TextItem* empty = text->first;
  TextItem* hello = empty->next;
  ASSERT_EQ(hello->Chars(), chars);
  ASSERT_GT(hello->textWidth, 0);
  const int width1 = hello->textWidth;
  const int ascent1 = hello->ascent;
  Zoom("150");
  EXPECT_EQ(text->scale, 1.5f);
  EXPECT_EQ(hello->scale, 1.5f);
  EXPECT_GT(hello->textWidth, width1);
  EXPECT_GT(hello->ascent, ascent1);
  EXPECT_EQ(empty->textWidth, 0);
  EXPECT_EQ(empty->textHeight, 12);

  const std::string dir = MakeTempDir("zoomimage");
  char cwd[4096];
  ASSERT_EQ(getcwd(cwd, sizeof cwd), cwd);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  WritePpm("red.ppm", 4, 4, RgbPixels(4 * 4 * 3, 0));
  MessageRecord image = UnitOf(128, KIND_OBJECT, 7, 11, 0);
  PutPoints(image, 300, 300, 400, 380);
  image.PutString(56, 64, "red.ppm");
  SendUnit(image);
  MessageRecord missing = image;
  missing.PutWord(MSG_NUMBER, 8);
  missing.PutString(56, 64, "gone.ppm");
  SendUnit(missing);
  // Corners as given, not ordered: the box keeps its negative size and is
  // shown from its normalised corner, as a rectangle is.
  MessageRecord reversed = image;
  reversed.PutWord(MSG_NUMBER, 12);
  PutPoints(reversed, 700, 700, 600, 650);
  SendUnit(reversed);
  ASSERT_EQ(chdir(cwd), 0);
  ASSERT_NE(Find(12), nullptr);
  EXPECT_EQ(Find(12)->width, -100);
  EXPECT_EQ(Find(12)->height, -50);
  // At 150% from (900, 975), 150 x 75, of which the page shows 49 rows.
  EXPECT_EQ(Count(window_, 900, 975, 150, 49, 0), 150 * 49);
  EXPECT_EQ(Count(window_, 890, 965, 170, 59, 0), 150 * 49);
  ImageObj* shown = dynamic_cast<ImageObj*>(Find(7));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Find(8), nullptr);
  // Drawn at once where the zoom puts it, rendered for the zoom.
  EXPECT_EQ(Count(window_, 450, 450, 150, 120, 0), 150 * 120);
  EXPECT_EQ(Count(window_, 300, 300, 100, 80, 0), 0);
  EXPECT_EQ(shown->scale, 1.5f);
  Zoom("200");
  EXPECT_EQ(shown->scale, 2.0f);
  ASSERT_NE(shown->ximage, nullptr);
  EXPECT_EQ(shown->ximage->width, 200);
  EXPECT_EQ(shown->ximage->height, 160);
  EXPECT_EQ(InPixmap(600, 600, 200, 160, 0), 200 * 160);
}

TEST_F(DrawUnits, LoadedDocumentShowsItsFirstPage) {
  const std::string dir = MakeTempDir("loaddraw");
  char cwd[4096];
  ASSERT_EQ(getcwd(cwd, sizeof cwd), cwd);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  WriteFile("talk.wb",
            "<DOC>\n<PAGE backg=7 name=\"One\">\n<LAYER orient=bottomleft>\n"
            "<FILLEDRECT x=100 y=100 width=200 height=100 fcolor=4 position=1></FILLEDRECT>\n"
            "</LAYER>\n</PAGE>\n</DOC>\n");
  Zoom("200");
  MessageRecord load = UnitOf(56, KIND_DOCUMENT, 0, 0, 0);
  load.PutString(MSG_CODE, 32, "talk.wb");
  SendUnit(load);
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(TheDocument->Count(), 1);
  EXPECT_EQ(InPixmap(100, 100, 200, 100, kBlue), 200 * 100);
  EXPECT_EQ(Count(window_, 100, 100, 200, 100, kBlue), 200 * 100);
  EXPECT_EQ(ZoomText(), "100%") << "the new document's zoom";

  // Without a page at the current position the page area is white.
  MessageRecord background = UnitOf(36, KIND_PAGE_COMMAND, 0, 22, 0);
  background.PutWord(MSG_EXTRA, kRed);
  SendUnit(background);
  EXPECT_EQ(InPixmap(0, 0, 1280, 1024, kRed), 1280 * 1024 - 200 * 100);
  TavoPage* page = TheDocument->CurrentPage();
  DeletePage(TheDocument, 0);
  EXPECT_EQ(InPixmap(0, 0, 1280, 1024, 7), 1280 * 1024);
  EXPECT_EQ(Count(window_, 0, 0, 1280, 1024, 7), 1280 * 1024);
  delete page;
}

TEST_F(DrawUnits, FormulaIsDrawnAtOnceAndRecoloured) {
  MessageRecord formula = UnitOf(4124, KIND_OBJECT, 9, 98, 0);
  formula.PutFloat(36, FracX(200));
  formula.PutFloat(40, FracY(300));
  formula.PutString(44, 4000, "\\frac{a}{b}");
  formula.PutWord(4044, kRed);
  formula.PutString(4048, 64, "Times-Roman");
  formula.PutFloat(4116, 30.0f);
  SendUnit(formula);
  Formel* formel = dynamic_cast<Formel*>(Find(9));
  ASSERT_NE(formel, nullptr);
  EXPECT_GT(formel->partCount, 1);
  EXPECT_GT(Count(window_, 150, 200, 300, 200, kRed), 20);
  SendUnit(ChangeUnit(11, 0, 9, kBlue));
  EXPECT_EQ(formel->fcolor, kBlue);
  EXPECT_EQ(InPixmap(150, 200, 300, 200, kRed), 0);
  EXPECT_GT(InPixmap(150, 200, 300, 200, kBlue), 20);
  // A new size typesets it again in the colour it was given last.
  const int width = formel->width;
  MessageRecord size = UnitOf(40, KIND_MODIFY, 9, 8, 0);
  size.PutFloat(36, 60.0f);
  SendUnit(size);
  EXPECT_GT(formel->width, width);
  EXPECT_GT(InPixmap(150, 150, 500, 400, kBlue), 20);
  EXPECT_EQ(InPixmap(150, 150, 500, 400, kRed), 0);
}

}  // namespace
