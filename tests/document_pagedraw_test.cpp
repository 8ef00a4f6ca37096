/*
 * Tests page drawing into a white 1280 x 1024 pixmap read back pixel by pixel. The template draws
 * first, then the page's display list in order, and an overlay's objects appear only once the
 * overlay is active and shown. A page list draws its current page at zoom 1, whatever its own
 * zoom. Each check clears the pixmap, draws, and reads pixels at mapped page coordinates.
 */
#include <gtest/gtest.h>

#include "base/Palette.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/DrawContext.h"
#include "objects/FilledRect.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/XServer.h"

namespace {

// A white pixmap of page size as the only drawing target.
class PageDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
    pixmap = OpenPagePixmap(display);
  }
  void TearDown() override {
    ClosePagePixmap(display, pixmap);
    XCloseDisplay(display);
  }
  void Clear() {
    // Colour 7 is the background that the "outside" checks expect; GXcopy makes the fill replace
    // whatever a drawing left behind.
    SetDrawColour(PixelTable[7]);
    SetDrawFunction(GXcopy);
    XFillRectangle(display, pixmap, DrawPixmapGC, 0, 0, 1280, 1024);
  }
  unsigned long At(int x, int y) { return PixelAt(display, pixmap, x, y); }

  Display* display = nullptr;
  Pixmap pixmap = 0;
};

TEST_F(PageDrawTest, TemplateFirstThenTheDisplayListAtAnyZoom) {
  // Template: a blue square under everything; page: green, then red over it.
  Template background;
  background.AddItem(new FilledRect(100, 100, 200, 200, 4, -1));
  TavoPage page;
  page.pageTemplate = &background;
  page.AddObject(page.CurrentLayer(), new FilledRect(150, 150, 100, 100, 2, -1));
  page.AddObject(page.CurrentLayer(), new FilledRect(200, 200, 100, 100, 1, -1));

  struct Case {
    float zoom;
    int dx, dy;
  } cases[] = {{1.0f, 0, 0}, {2.0f, 0, 0}, {0.5f, 30, 40}};
  for (const Case& c : cases) {
    Clear();
    page.Draw(c.zoom, c.dx, c.dy);
    // Maps a page coordinate to its pixel, truncating: at zoom 0.5 with dx 30, 110 becomes 55 + 30
    // = 85.
    auto X = [&](int v) { return static_cast<int>(v * c.zoom) + c.dx; };
    auto Y = [&](int v) { return static_cast<int>(v * c.zoom) + c.dy; };
    EXPECT_EQ(At(X(110), Y(110)), PixelTable[4]) << c.zoom << ": template only";
    EXPECT_EQ(At(X(160), Y(160)), PixelTable[2]) << c.zoom << ": page over template";
    // At 240 green (150 to 250) and red (200 to 300) overlap, so red shows because it was added
    // later; at 290 only red and the template cover it.
    EXPECT_EQ(At(X(240), Y(240)), PixelTable[1]) << c.zoom << ": later over earlier";
    EXPECT_EQ(At(X(290), Y(290)), PixelTable[1]) << c.zoom;
    EXPECT_EQ(At(X(320), Y(320)), PixelTable[7]) << c.zoom << ": outside";
  }

  // Raising the green square puts it over the red one.
  page.ToTop(static_cast<DrawObject*>(page.CurrentLayer()->Object(0)));
  Clear();
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(At(240, 240), PixelTable[2]);

  // An overlay's objects show only once the overlay is shown.
  page.overlays = new TavoOverlayList;
  TavoOverlay* overlay = new TavoOverlay(1);
  FilledRect* sheet = new FilledRect(600, 600, 50, 50, 5, -1);
  sheet->Hide();
  overlay->Layer(0)->Add(sheet);
  page.overlays->Append(overlay);
  // Overlay objects reach drawing only through the display list, so the hidden sheet leaves 620 at
  // the background colour.
  page.displayList->InsertOverlays(page.overlays);
  Clear();
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(At(620, 620), PixelTable[7]);
  overlay->active = 1;
  overlay->SetShown(true);
  Clear();
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(At(620, 620), PixelTable[5]);
  page.pageTemplate = nullptr;
}

TEST_F(PageDrawTest, TheDocumentDrawsItsCurrentPageAtZoomOne) {
  TavoPageList document;
  document.Append(new TavoPage);
  TavoPage* second = document.Page(1);
  second->AddObject(second->CurrentLayer(), new FilledRect(10, 10, 20, 20, 3, -1));
  document.zoom = 2.0f;  // the document's zoom is for the receiver's redraws
  Clear();
  // Zoom 1 despite document.zoom 2: the box spans 10 to 30, so 35 stays white; at zoom 2 it would
  // reach 60.
  document.DrawCurrentPage();
  EXPECT_EQ(At(15, 15), PixelTable[7]) << "page 0 is empty";
  document.SetCurrent(1);
  document.DrawCurrentPage();
  EXPECT_EQ(At(15, 15), PixelTable[3]);
  EXPECT_EQ(At(35, 35), PixelTable[7]);
}

}  // namespace
