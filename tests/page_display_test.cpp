#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <Xm/MessageB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <climits>

#include "base/Palette.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "objects/FilledRect.h"
#include "objects/TavoPointer.h"
#include "receiver/AppShell.h"
#include "receiver/Dialogs.h"
#include "receiver/Globals.h"
#include "receiver/PageDisplay.h"
#include "tests/harness/InProcessShell.h"
#include "tests/harness/Pixels.h"

namespace {

constexpr int kPageArea = kPageWidth * kPageHeight;

// The drawing area, its backing pixmap and the document as start-up leaves
// them, built once for the binary; each test starts from a fresh document.
class PageDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AppShell* app = TestAppShell();
    Widget scrolled = nullptr;
    DrawingAreaWidget = app->CreateDrawingArea(&scrolled, kPageWidth, kPageHeight, nullptr);
    XtAddCallback(DrawingAreaWidget, XmNexposeCallback, ExposeCB, nullptr);
    CreateBackingPixmap(DrawingAreaWidget);
    // The window's own size shows only part of the page; a whole page on
    // the screen can be read back from the window.
    XtVaSetValues(app->shell, XmNwidth, kPageWidth + 60, XmNheight, kPageHeight + 60, nullptr);
    ShowTestShell();
    WaitViewable(DrawingAreaWidget);
  }

  void SetUp() override {
    display = XtDisplay(DrawingAreaWidget);
    window = XtWindow(DrawingAreaWidget);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    ASSERT_EQ(attributes.map_state, IsViewable);
    ASSERT_EQ(attributes.width, kPageWidth);
    ASSERT_EQ(attributes.height, kPageHeight);
    // The whole page must be on the screen, inside the scrolled window's
    // clip window, to be read back from the window.
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    ASSERT_LE(x + kPageWidth, DisplayWidth(display, DefaultScreen(display)));
    ASSERT_LE(y + kPageHeight, DisplayHeight(display, DefaultScreen(display)));
    XGetWindowAttributes(display, XtWindow(XtParent(DrawingAreaWidget)), &attributes);
    ASSERT_GE(attributes.width, kPageWidth);
    ASSERT_GE(attributes.height, kPageHeight);

    delete TheDocument;
    TheDocument = new TavoPageList;
    TheDocument->pointer->BuildImage();
    page = TheDocument->CurrentPage();
  }

  // Reads back after the server has done everything asked so far.
  int Count(Drawable drawable, int x, int y, int w, int h, int index) {
    XSync(display, False);
    return CountPixels(display, drawable, x, y, w, h, PixelTable[index]);
  }
  int CountPage(Drawable drawable, int index) {
    return Count(drawable, 0, 0, kPageWidth, kPageHeight, index);
  }
  unsigned long At(Drawable drawable, int x, int y) {
    XSync(display, False);
    return PixelAt(display, drawable, x, y);
  }
  void Add(DrawObject* object) { page->AddObject(page->CurrentLayer(), object); }

  Display* display = nullptr;
  Window window = 0;
  TavoPage* page = nullptr;
};

TEST_F(PageDisplayTest, BackgroundFillsPixmapAndWindow) {
  page->backg = 4;
  RedrawPage(page);
  EXPECT_EQ(CountPage(BackingPixmap, 4), kPageArea);
  EXPECT_EQ(CountPage(window, 4), kPageArea);
  EXPECT_EQ(DrawWindow, window) << "the redraw ends aimed at the window";

  // A background index outside the palette draws with entry 0.
  page->backg = 99;
  RedrawPage(page);
  EXPECT_EQ(CountPage(window, 0), kPageArea);

  // No page to draw: white, not a crash.
  RedrawPage(nullptr);
  EXPECT_EQ(CountPage(BackingPixmap, 7), kPageArea);
  EXPECT_EQ(CountPage(window, 7), kPageArea);
}

TEST_F(PageDisplayTest, ObjectsRedrawInDisplayOrderAtTheDocumentZoom) {
  Add(new FilledRect(100, 100, 200, 100, 1, 1));  // red, under
  Add(new FilledRect(150, 120, 100, 50, 2, 2));   // green, over
  struct Case {
    float zoom;
    int red_x, red_y, green_x, green_y, white_x, white_y;
  } cases[] = {
      {1.0f, 110, 110, 160, 130, 310, 150},
      {2.0f, 210, 210, 320, 260, 150, 150},
  };
  for (const Case& c : cases) {
    TheDocument->zoom = c.zoom;
    RedrawPage(page);
    for (Drawable d : {static_cast<Drawable>(BackingPixmap), static_cast<Drawable>(window)}) {
      EXPECT_EQ(At(d, c.red_x, c.red_y), PixelTable[1]) << "zoom " << c.zoom;
      EXPECT_EQ(At(d, c.green_x, c.green_y), PixelTable[2]) << "zoom " << c.zoom;
      EXPECT_EQ(At(d, c.white_x, c.white_y), PixelTable[7]) << "zoom " << c.zoom;
    }
    float z = c.zoom;
    int green = static_cast<int>(100 * z) * static_cast<int>(50 * z);
    EXPECT_EQ(CountPage(window, 2), green) << "zoom " << c.zoom;
    EXPECT_EQ(CountPage(window, 1), static_cast<int>(200 * z) * static_cast<int>(100 * z) - green)
        << "zoom " << c.zoom;
  }
}

TEST_F(PageDisplayTest, NewObjectDrawsWhereTheZoomedPagePutsIt) {
  // Each case's rectangle, 20 x 10, lies apart from where the others are
  // drawn at its zoom.
  struct Case {
    float zoom;
    int x, y;
  } cases[] = {{1.0f, 40, 30}, {2.0f, 200, 100}, {0.5f, 400, 300}};
  for (const Case& c : cases) {
    TheDocument->zoom = c.zoom;
    RedrawPage(page);
    auto* rect = new FilledRect(c.x, c.y, 20, 10, 4, -1);
    Add(rect);
    DrawObjectNow(page, rect);
    const int x = static_cast<int>(c.x * c.zoom), y = static_cast<int>(c.y * c.zoom);
    const int w = static_cast<int>(20 * c.zoom), h = static_cast<int>(10 * c.zoom);
    for (Drawable d : {static_cast<Drawable>(BackingPixmap), static_cast<Drawable>(window)}) {
      EXPECT_EQ(Count(d, x, y, w, h, 4), w * h) << c.zoom;
      if (c.zoom != 1.0f) {
        EXPECT_EQ(Count(d, c.x, c.y, 20, 10, 4), 0) << c.zoom;
      }
    }
  }
}

// A page not shown keeps its new object until it is shown itself.
TEST_F(PageDisplayTest, NewObjectOfAnotherPageWaitsForThatPage) {
  RedrawPage(page);
  TavoPage* other = new TavoPage;
  other->number = 1;
  TheDocument->Append(other);
  auto* rect = new FilledRect(40, 30, 20, 10, 4, 1);
  other->AddObject(other->CurrentLayer(), rect);
  DrawObjectNow(other, rect);
  EXPECT_EQ(CountPage(window, 4), 0);
  EXPECT_EQ(CountPage(BackingPixmap, 4), 0);
  RedrawPage(other);
  EXPECT_EQ(CountPage(window, 4), 200);
}

TEST_F(PageDisplayTest, ExposeRestoresThePageFromThePixmap) {
  page->backg = 6;
  Add(new FilledRect(500, 400, 60, 40, 1, 1));
  RedrawPage(page);
  XSetWindowBackground(display, window, PixelTable[7]);
  XClearArea(display, window, 0, 0, 0, 0, False);
  ASSERT_EQ(CountPage(window, 7), kPageArea);

  // The server's expose of a part reaches the callback, which copies it all.
  XClearArea(display, window, 0, 0, 10, 10, True);
  XClearArea(display, window, 10, 10, 0, 0, False);
  ServePending();
  EXPECT_EQ(Count(window, 500, 400, 60, 40, 1), 2400);
  EXPECT_EQ(CountPage(window, 6), kPageArea - 2400);
}

// The arrow has 299 red pixels and a white outline of 108 in its 32 x 32
// image; on a blue page the rest of the square shows blue.
constexpr int kRed = 299, kOutline = 108, kSquare = 32 * 32;

TEST_F(PageDisplayTest, TelepointerMovesOnTheWindowOnly) {
  page->backg = 4;
  RedrawPage(page);
  TavoPointer* pointer = TheDocument->pointer;
  ASSERT_FALSE(pointer->visible);

  MoveTelepointer(TheDocument, 3, -99, 640, 512);
  EXPECT_TRUE(pointer->visible);
  EXPECT_EQ(pointer->status, 1);
  EXPECT_EQ(Count(window, 610, 511, 32, 32, 1), kRed);
  EXPECT_EQ(Count(window, 610, 511, 32, 32, 7), kOutline);
  EXPECT_EQ(Count(window, 610, 511, 32, 32, 4), kSquare - kRed - kOutline);
  EXPECT_EQ(CountPage(window, 1), kRed) << "nothing else drawn";
  EXPECT_EQ(CountPage(BackingPixmap, 4), kPageArea) << "the pixmap never holds the pointer";

  // Near the corner the image is pushed to (0, 0); the old square is repaired.
  MoveTelepointer(TheDocument, 3, -99, 10, 0);
  EXPECT_EQ(Count(window, 610, 511, 32, 32, 4), kSquare);
  EXPECT_EQ(Count(window, 0, 0, 32, 32, 1), kRed);
  EXPECT_EQ(CountPage(window, 1), kRed);
  EXPECT_EQ(CountPage(BackingPixmap, 4), kPageArea);

  // The next move erases exactly the raised square.
  MoveTelepointer(TheDocument, 3, -99, 900, 700);
  EXPECT_EQ(Count(window, 0, 0, 32, 32, 4), kSquare);
  EXPECT_EQ(Count(window, 870, 699, 32, 32, 1), kRed);
  EXPECT_EQ(CountPage(window, 1), kRed);
}

TEST_F(PageDisplayTest, ExposeDrawsTheShownPointerOnly) {
  page->backg = 4;
  RedrawPage(page);
  MoveTelepointer(TheDocument, 0, -99, 640, 512);
  // A redraw takes the image off the window; an expose puts it back.
  RedrawPage(page);
  EXPECT_EQ(CountPage(window, 1), 0);
  ExposeCB(DrawingAreaWidget, nullptr, nullptr);
  EXPECT_EQ(Count(window, 610, 511, 32, 32, 1), kRed);
  EXPECT_EQ(CountPage(BackingPixmap, 4), kPageArea);

  // Hidden (as a hide record does) and redrawn: an expose draws no pointer,
  // and the next datagram draws it without erasing anything.
  TheDocument->pointer->Hide();
  RedrawPage(page);
  ExposeCB(DrawingAreaWidget, nullptr, nullptr);
  EXPECT_EQ(CountPage(window, 1), 0);
  MoveTelepointer(TheDocument, 0, -99, 100, 100);
  EXPECT_TRUE(TheDocument->pointer->visible);
  EXPECT_EQ(Count(window, 70, 99, 32, 32, 1), kRed);
  EXPECT_EQ(CountPage(window, 1), kRed);
}

TEST_F(PageDisplayTest, PositionsFarOffThePageAreHarmless) {
  page->backg = 4;
  RedrawPage(page);
  for (int x : {INT_MIN, INT_MAX, -5000, 100000}) {
    MoveTelepointer(TheDocument, 0, -99, x, x);
    MoveTelepointer(TheDocument, 0, -99, 640, 512);
    EXPECT_EQ(Count(window, 610, 511, 32, 32, 1), kRed) << x;
  }
  EXPECT_EQ(CountPage(BackingPixmap, 4), kPageArea);
}

// While the template question waits, a datagram and an expose are served by
// its loop: the pointer is drawn and the page repaired before the answer.
TEST_F(PageDisplayTest, QuestionLoopServesDatagramsAndExposes) {
  page->backg = 4;
  RedrawPage(page);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  static bool moved, exposed;
  moved = exposed = false;
  XtInputId input = XtAppAddInput(
      TestAppShell()->appContext, fds[0], reinterpret_cast<XtPointer>(XtInputReadMask),
      [](XtPointer, int* fd, XtInputId*) {
        char byte;
        if (read(*fd, &byte, 1) != 1) return;
        MoveTelepointer(TheDocument, 0, -99, 10, 0);
        moved = true;
      },
      nullptr);
  XtCallbackProc seen = [](Widget, XtPointer, XtPointer) { exposed = true; };
  XtAddCallback(DrawingAreaWidget, XmNexposeCallback, seen, nullptr);

  int pointer_red = -1, page_blue = -1;
  DialogDriver driver(
      [] { return XmMessageBoxGetChild(QuestionDialog, XmDIALOG_OK_BUTTON); },
      [&] {
        XSetWindowBackground(display, window, PixelTable[7]);
        XClearArea(display, window, 0, 0, 200, 200, True);
        EXPECT_EQ(write(fds[1], "p", 1), 1);
        while (!moved || !exposed) XtAppProcessEvent(TestAppShell()->appContext, XtIMAll);
        pointer_red = Count(window, 0, 0, 32, 32, 1);
        page_blue = Count(window, 32, 32, 168, 168, 4);
        return std::vector<std::vector<std::string>>{
            ClickWidgetArgs(XmMessageBoxGetChild(QuestionDialog, XmDIALOG_OK_BUTTON))};
      },
      [] { QuestionAnswer = -1; });
  int answer = TestAppShell()->Ask("Insert Template from previous Page?", "Yes", "NO", nullptr, 1);
  EXPECT_TRUE(driver.Finish());
  XtRemoveCallback(DrawingAreaWidget, XmNexposeCallback, seen, nullptr);
  XtRemoveInput(input);
  close(fds[0]);
  close(fds[1]);

  EXPECT_EQ(answer, 1);
  EXPECT_EQ(pointer_red, kRed);
  EXPECT_EQ(page_blue, 168 * 168);
  ServePending();
  EXPECT_EQ(CountPage(BackingPixmap, 4), kPageArea);
}

TEST_F(PageDisplayTest, FillWithPixelLeavesTheGCCopyingInThePixel) {
  FillWithPixel(display, BackingPixmap, 0, 0, 300, 200, PixelTable[3]);
  XGCValues values;
  XGetGCValues(display, DrawPixmapGC, GCFunction | GCForeground | GCBackground, &values);
  EXPECT_EQ(values.function, GXcopy);
  EXPECT_EQ(values.foreground, PixelTable[3]);
  EXPECT_EQ(values.background, PixelTable[3]);
  EXPECT_EQ(Count(BackingPixmap, 0, 0, 300, 200, 3), 300 * 200);
  EXPECT_EQ(CountPage(BackingPixmap, 3), 300 * 200);
}

}  // namespace
