// The PostScript of a complete sample page printed by Ghostscript and laid
// beside the screen drawing of the same page: every class of object shows
// the same colours at the same places on paper (scaled to it) as on the
// screen, in portrait and in landscape, and a hidden overlay prints nothing.
//
// Paper is rendered at 288 dpi, so one page pixel is 1.73 paper pixels in
// portrait and 2.16 in landscape. Tolerances:
// - colours: the prologue gives each palette colour to two decimals, at
//   most 0.005 x 255 = 1.3 levels away, and gs fills are not smoothed:
//   3 levels a channel;
// - fills are sampled 4 page pixels inside their edges, strokes on their
//   centre line, so that the rounding of either drawing (a pixel at most)
//   cannot reach a sample;
// - dashed outlines: the patterns are the same, but where a dash starts
//   depends on each renderer's rounding, so the share of inked samples
//   along an edge may differ by 0.2;
// - text, characters and formulas: the X fonts and the interpreter's fonts
//   differ in shape and width, so their ink is compared as a box: present
//   on both, its centre within the font size of each other.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "document/PostScriptProlog.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/Arrow.h"
#include "objects/DrawContext.h"
#include "objects/FilledCirc.h"
#include "objects/FilledPoly.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/GroupObject.h"
#include "objects/ImageObj.h"
#include "objects/Line.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "objects/PolyLines.h"
#include "tests/harness/Child.h"
#include "tests/harness/Ghostscript.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TextFonts.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/XServer.h"
#include "text/Char.h"
#include "text/Formel.h"
#include "text/Text.h"

namespace {

// A page pixel is about 0.43 points in portrait and 0.54 in landscape.
constexpr int kDpi = 288;
constexpr int kColourTolerance = 3;

// The sample page: one region per class of object.
struct SampleDocument {
  TavoPageList document;
  Template background;
  FilledRect* hiddenOverlayRect = nullptr;

  explicit SampleDocument(const std::string& dir) {
    TavoPage* page = document.Page(0);
    TavoDrawList* layer = page->CurrentLayer();
    auto add = [&](DrawObject* object) { page->AddObject(layer, object); };

    // Every palette colour.
    for (int c = 0; c < kPaletteSize; c++) add(new FilledRect(5 + 24 * c, 30, 20, 60, c, -1));
    // Every dash style.
    for (int style = 0; style < 6; style++)
      add(new OutLineRect(10 + 95 * style, 130, 80, 60, 0, 3, style, -1));
    // Lines with heads at the end, the start and both, and an arrow.
    for (int heads = 1; heads <= 3; heads++)
      add(new Line(40, 210 + 30 * heads, 200, 0, 0, 9, 4, 0, heads, 0, -1, 0, 0));
    add(new Arrow(300, 300, 200, -60, 1, 10, 4, 0, 0, -1));
    // Freehand, polylines and a filled polygon.
    add(new FreeHand(20, 360, 150, 80, 11, 6, new XPoint[3]{{20, 360}, {170, 400}, {60, 440}}, 3,
                     -1));
    add(new PolyLines(200, 360, 150, 80, 12, 6, 0, new XPoint[3]{{200, 440}, {275, 360}, {350, 440}},
                      3, -1));
    add(new FilledPoly(400, 360, 150, 80, 13, new XPoint[3]{{400, 440}, {475, 360}, {550, 440}}, 3,
                       -1));
    // A group as the receiver builds it: its members stay in the layer.
    FilledRect* left = new FilledRect(20, 470, 60, 60, 14, -1);
    FilledCirc* right = new FilledCirc(100, 470, 60, 60, 15, -1);
    add(left);
    add(right);
    DrawObject* members[] = {left, right};
    add(new GroupObject(members, 2, -1));
    // An image of one colour.
    WritePpm(dir + "/pic.ppm", 8, 8, Solid(8 * 8, 200, 40, 120));
    add(new ImageObj((dir + "/pic.ppm").c_str(), 200, 470, -1, 80, 60, 1.0f));
    // A template: an item of its own and a group of two.
    background.AddItem(new FilledRect(320, 470, 60, 60, 16, -1));
    DrawObject* grouped[] = {new FilledRect(400, 470, 60, 60, 17, -1),
                             new OutLineCirc(480, 470, 60, 60, 18, 6, 0, -1)};
    background.AddItem(new GroupObject(grouped, 2, -1));
    page->pageTemplate = &background;
    // Text of two runs with a line feed, Latin-1 letters, parentheses and
    // backslashes; a character; a formula.
    const char* text = "Ab (c) d\\e \xc4\xd6\xdc\nzweite \xe4\xf6\xfc";
    add(new Text(20, 620, 0, 0, 1, text, static_cast<int>(strlen(text)), 24.0f, 0, "Helvetica", -1,
                 1.0f));
    add(new Char(320, 620, 4, 'W', 24.0f, 0, "Times-Roman", -1, 0, 1.0f));
    add(new Formel(400, 620, 0, 0, 2, "\\frac{a}{b} + x^2", 24.0f, "Times-Roman", -1));
    // Overlay pages: a shown one and a hidden one.
    page->overlays = new TavoOverlayList;
    TavoOverlay* shown = new TavoOverlay(1);
    TavoOverlay* hidden = new TavoOverlay(1);
    shown->Layer(0)->Add(new FilledRect(20, 720, 100, 100, 3, -1));
    hiddenOverlayRect = new FilledRect(200, 720, 100, 100, 5, -1);
    hidden->Layer(0)->Add(hiddenOverlayRect);
    page->overlays->Append(shown);
    page->overlays->Append(hidden);
    hidden->SetShown(false);
    page->displayList->InsertOverlays(page->overlays);
    shown->active = 1;
  }

  static RgbPixels Solid(int pixels, int r, int g, int b) {
    RgbPixels rgb;
    for (int i = 0; i < pixels; i++) rgb.insert(rgb.end(), {static_cast<unsigned char>(r),
                                                            static_cast<unsigned char>(g),
                                                            static_cast<unsigned char>(b)});
    return rgb;
  }
};

class GhostscriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
    dir = MakeTempDir("ghostscript");
    pixmap = OpenPagePixmap(display);
    UseFontMap(nullptr);
  }
  void TearDown() override {
    if (screen) XDestroyImage(screen);
    DocumentWidth = 594;
    DocumentHeight = 842;
    if (display) {
      ClosePagePixmap(display, pixmap);
      XCloseDisplay(display);
    }
  }

  // The page as the receiver shows it at 100 %.
  void DrawScreen(TavoPage* page) {
    SetDrawColour(PixelTable[7]);
    SetDrawFunction(GXcopy);
    XFillRectangle(display, pixmap, DrawPixmapGC, 0, 0, 1280, 1024);
    page->Draw(1.0f, 0, 0);
    XSync(display, False);
    screen = XGetImage(display, pixmap, 0, 0, 1280, 1024, AllPlanes, ZPixmap);
    ASSERT_NE(screen, nullptr);
  }

  // The document printed by the interpreter, which must report no error.
  void Print(TavoPageList* document) {
    const std::string ps = dir + "/page.ps";
    FILE* out = fopen(ps.c_str(), "w");
    ASSERT_NE(out, nullptr);
    WritePostScriptProlog(out);
    document->WritePostScript(out);
    fclose(out);
    Rendering rendering = RenderPostScript(ps, kDpi, PaperWidth, PaperHeight);
    ASSERT_EQ(rendering.status, 0) << rendering.said;
    EXPECT_EQ(rendering.said.find("Error"), std::string::npos) << rendering.said;
    ASSERT_EQ(rendering.sheets.size(), 1u);
    paper = std::move(rendering.sheets[0]);
  }

  // The sample's page on the screen and on paper of a document size.
  void ShowAndPrint(SampleDocument* sample, int width, int height) {
    DocumentWidth = static_cast<uint16_t>(width);
    DocumentHeight = static_cast<uint16_t>(height);
    ASSERT_NO_FATAL_FAILURE(DrawScreen(sample->document.Page(0)));
    ASSERT_NO_FATAL_FAILURE(Print(&sample->document));
  }

  Rgb ScreenAt(int x, int y) const {
    unsigned long p = XGetPixel(screen, x, y);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
            static_cast<int>(p & 255)};
  }

  // Where a page pixel lands on the paper image: the whole page as large
  // as 20-point margins allow and centred, in landscape turned a quarter to
  // the left (its top at the sheet's left edge).
  void PaperPoint(double x, double y, int* column, int* row) const {
    const double along = Landscape ? PaperHeight : PaperWidth;
    const double across = Landscape ? PaperWidth : PaperHeight;
    const double s = std::min((along - 40) / 1280, (across - 40) / 1024), px = kDpi / 72.0;
    const double alongMargin = (along - s * 1280) / 2, acrossMargin = (across - s * 1024) / 2;
    double fromLeft, fromTop;
    if (Landscape) {
      fromLeft = acrossMargin + s * y;
      fromTop = PaperHeight - alongMargin - s * x;
    } else {
      fromLeft = alongMargin + s * x;
      fromTop = acrossMargin + s * y;
    }
    *column = static_cast<int>(fromLeft * px);
    *row = static_cast<int>(fromTop * px);
  }
  Rgb PaperAt(double x, double y) const {
    int column, row;
    PaperPoint(x + 0.5, y + 0.5, &column, &row);
    return paper.At(column, row);
  }

  void ExpectSameColour(int x, int y, const std::string& what) {
    Rgb onScreen = ScreenAt(x, y), onPaper = PaperAt(x, y);
    EXPECT_TRUE(onPaper.Near(onScreen, kColourTolerance))
        << what << " at " << x << "," << y << ": screen " << Describe(onScreen) << ", paper "
        << Describe(onPaper);
  }

  // The box of non-white pixels in a page area, on the screen and on paper
  // (in page pixels).
  struct Box {
    double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
    bool Empty() const { return x1 > x2; }
    double cx() const { return (x1 + x2) / 2; }
    double cy() const { return (y1 + y2) / 2; }
  };
  Box ScreenInk(int x, int y, int w, int h) const {
    Box box;
    for (int j = y; j < y + h; j++)
      for (int i = x; i < x + w; i++)
        if (!ScreenAt(i, j).White()) {
          box.x1 = std::min(box.x1, double(i));
          box.x2 = std::max(box.x2, double(i));
          box.y1 = std::min(box.y1, double(j));
          box.y2 = std::max(box.y2, double(j));
        }
    return box;
  }
  Box PaperInk(int x, int y, int w, int h) const {
    Box box;
    for (double j = y; j < y + h; j += 0.5)
      for (double i = x; i < x + w; i += 0.5)
        if (!PaperAt(i, j).White()) {
          box.x1 = std::min(box.x1, i);
          box.x2 = std::max(box.x2, i);
          box.y1 = std::min(box.y1, j);
          box.y2 = std::max(box.y2, j);
        }
    return box;
  }
  void ExpectSameInk(int x, int y, int w, int h, double tolerance, const std::string& what) {
    Box s = ScreenInk(x, y, w, h), p = PaperInk(x, y, w, h);
    ASSERT_FALSE(s.Empty()) << what << ": nothing on the screen";
    ASSERT_FALSE(p.Empty()) << what << ": nothing on paper";
    EXPECT_NEAR(p.cx(), s.cx(), tolerance) << what;
    EXPECT_NEAR(p.cy(), s.cy(), tolerance) << what;
  }

  // The share of samples along a horizontal run that carry ink.
  double InkedShare(int x1, int x2, int y, bool onPaper) const {
    int inked = 0, all = 0;
    for (int x = x1; x < x2; x++, all++)
      if (!(onPaper ? PaperAt(x, y) : ScreenAt(x, y)).White()) ++inked;
    return static_cast<double>(inked) / all;
  }

  Display* display = nullptr;
  Pixmap pixmap = 0;
  XImage* screen = nullptr;
  PaperImage paper;
  std::string dir;
};

TEST_F(GhostscriptTest, PortraitPagePrintsAsTheScreenShowsIt) {
  SampleDocument sample(dir);
  ASSERT_NO_FATAL_FAILURE(ShowAndPrint(&sample, 594, 842));

  for (int c = 0; c < kPaletteSize; c++) {
    EXPECT_TRUE(ScreenAt(15 + 24 * c, 60).Near(PaletteRgb(c), 0)) << "colour " << c;
    ExpectSameColour(15 + 24 * c, 60, "colour " + std::to_string(c));
  }
  for (int style = 0; style < 6; style++) {
    const int x = 10 + 95 * style;
    ExpectSameColour(x + 40, 160, "inside the outline of style " + std::to_string(style));
    double screenShare = InkedShare(x + 5, x + 75, 130, false);
    double paperShare = InkedShare(x + 5, x + 75, 130, true);
    EXPECT_GT(paperShare, 0.2) << "style " << style;
    EXPECT_NEAR(paperShare, screenShare, 0.2) << "style " << style;
  }
  for (int heads = 1; heads <= 3; heads++) {
    const int y = 210 + 30 * heads;
    ExpectSameColour(140, y, "line with heads " + std::to_string(heads));
    // A head widens the line near its end: ink 4 pixels off the line.
    const bool atEnd = heads != 2, atStart = heads != 1;
    EXPECT_EQ(!ScreenAt(230, y - 4).White(), atEnd) << heads;
    EXPECT_EQ(!PaperAt(230, y - 4).White(), atEnd) << heads;
    EXPECT_EQ(!ScreenAt(50, y - 4).White(), atStart) << heads;
    EXPECT_EQ(!PaperAt(50, y - 4).White(), atStart) << heads;
  }
  ExpectSameColour(400, 270, "arrow shaft");
  ExpectSameInk(470, 230, 50, 30, 3.0, "arrow head");
  ExpectSameColour(95, 380, "freehand");
  ExpectSameColour(237, 400, "polylines");
  ExpectSameColour(475, 420, "filled polygon");
  ExpectSameColour(50, 500, "group member");
  ExpectSameColour(130, 500, "group member");
  ExpectSameColour(240, 500, "image");
  EXPECT_TRUE(ScreenAt(240, 500).Near({200, 40, 120}, 2));
  ExpectSameColour(350, 500, "template item");
  ExpectSameColour(430, 500, "grouped template item");
  ExpectSameColour(480, 500, "grouped template item, outlined");
  ExpectSameInk(10, 590, 290, 70, 24.0, "text");
  ExpectSameInk(310, 590, 40, 40, 24.0, "character");
  ExpectSameInk(390, 570, 190, 80, 24.0, "formula");
  ExpectSameColour(70, 770, "shown overlay");
  EXPECT_TRUE(ScreenAt(250, 770).White());
  EXPECT_TRUE(PaperAt(250, 770).White()) << "the hidden overlay prints nothing";
  EXPECT_EQ(sample.hiddenOverlayRect->visible, 0);
}

TEST_F(GhostscriptTest, LandscapePagePrintsAsTheScreenShowsIt) {
  SampleDocument sample(dir);
  ASSERT_NO_FATAL_FAILURE(ShowAndPrint(&sample, 842, 594));
  ASSERT_EQ(Landscape, 1);

  for (int c = 0; c < kPaletteSize; c++) ExpectSameColour(15 + 24 * c, 60, "colour " + std::to_string(c));
  for (int style = 0; style < 6; style++)
    ExpectSameColour(10 + 95 * style + 40, 160, "outline " + std::to_string(style));
  ExpectSameColour(140, 240, "line");
  ExpectSameColour(95, 380, "freehand");
  ExpectSameColour(475, 420, "filled polygon");
  ExpectSameColour(50, 500, "group member");
  ExpectSameColour(240, 500, "image");
  ExpectSameColour(430, 500, "grouped template item");
}

}  // namespace
