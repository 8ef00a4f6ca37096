// What reaches paper, as Ghostscript prints it: the whole page on the sheet
// in both orientations, every page of a file on a sheet of its own, font
// names that cannot break or program the PostScript, and a line of a style
// the screen draws solid after a dashed one.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "document/PostScriptProlog.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "objects/FilledRect.h"
#include "objects/Line.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Ghostscript.h"
#include "tests/harness/TextFonts.h"
#include "tests/harness/XServer.h"
#include "text/Char.h"
#include "text/Text.h"

namespace {

// At 72 dpi a raster pixel is a point.
constexpr int kDpi = 72;
constexpr int kMargin = 20;

// The box of the raster pixels near one colour; empty when there are none.
struct Box {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < x1; }
  void Add(int x, int y) {
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  void Add(const Box& o) {
    if (!o.Empty()) Add(o.x1, o.y1), Add(o.x2, o.y2);
  }
  double cx() const { return (x1 + x2) / 2.0; }
  double cy() const { return (y1 + y2) / 2.0; }
};

Box ColourBox(const PaperImage& sheet, const Rgb& colour) {
  Box box;
  for (int y = 0; y < sheet.height; y++)
    for (int x = 0; x < sheet.width; x++)
      if (sheet.At(x, y).Near(colour, 40)) box.Add(x, y);
  return box;
}

class PaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
    pixmap = OpenPagePixmap(display);
    UseFontMap(nullptr);
    dir = MakeTempDir("paper");
  }
  void TearDown() override {
    DocumentWidth = 594;
    DocumentHeight = 842;
    if (display) {
      ClosePagePixmap(display, pixmap);
      XCloseDisplay(display);
    }
  }

  // The file as the library makes it, printed on the prologue's sheet. A
  // probe after it tells of operands that the file left behind, which a
  // name cut in two leaves.
  Rendering Print(TavoPageList* document, const std::string& name = "doc") {
    const std::string ps = dir + "/" + name + ".ps";
    FILE* out = fopen(ps.c_str(), "w");
    EXPECT_NE(out, nullptr);
    if (!out) return {};
    WritePostScriptProlog(out);
    document->WritePostScript(out);
    std::fputs("count 0 ne {(OPERANDS LEFT) print flush} if\n", out);
    fclose(out);
    return RenderPostScript(ps, kDpi, PaperWidth, PaperHeight);
  }

  Display* display = nullptr;
  Pixmap pixmap = 0;
  std::string dir;
};

// A marker in each corner of the page and one in its centre, each of its own
// colour: on paper they must all show, inside the margins, as large as the
// sheet allows, at the places of the page kept in proportion; in landscape
// the page is turned a quarter to the left, its top along the sheet's left.
TEST_F(PaperTest, WholePageReachesTheSheetInBothOrientations) {
  struct Marker {
    int x, y, colour;
  } const markers[] = {{0, 0, 1}, {1240, 0, 2}, {0, 984, 4}, {1240, 984, 5}, {620, 492, 6}};
  struct Case {
    int width, height;
  } const cases[] = {{594, 842}, {842, 594}, {612, 792}, {792, 612}};
  for (const Case& c : cases) {
    DocumentWidth = static_cast<uint16_t>(c.width);
    DocumentHeight = static_cast<uint16_t>(c.height);
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    TavoPageList document;
    TavoPage* page = document.Page(0);
    for (const Marker& m : markers)
      page->AddObject(page->CurrentLayer(), new FilledRect(m.x, m.y, 40, 40, m.colour, -1));
    Rendering rendering = Print(&document);
    ASSERT_EQ(rendering.status, 0) << rendering.said;
    ASSERT_EQ(rendering.sheets.size(), 1u) << rendering.said;
    const PaperImage& sheet = rendering.sheets[0];
    ASSERT_EQ(sheet.width, PaperWidth);
    ASSERT_EQ(sheet.height, PaperHeight);

    std::vector<Box> boxes;
    Box onSheet;
    for (const Marker& m : markers) {
      boxes.push_back(ColourBox(sheet, PaletteRgb(m.colour)));
      ASSERT_FALSE(boxes.back().Empty()) << "the marker at " << m.x << "," << m.y << " is lost";
      onSheet.Add(boxes.back());
    }
    // Inside the margins, and filling the sheet's width less them (the
    // height in landscape), a point of rounding aside.
    EXPECT_GE(onSheet.x1, kMargin - 1);
    EXPECT_GE(onSheet.y1, kMargin - 1);
    EXPECT_LE(onSheet.x2, PaperWidth - kMargin);
    EXPECT_LE(onSheet.y2, PaperHeight - kMargin);
    EXPECT_GE(onSheet.x2 - onSheet.x1 + 1, PaperWidth - 2 * kMargin - 2);
    // Each marker's centre where the page, scaled alike both ways, puts it.
    const bool landscape = c.width >= c.height;
    const double s = (onSheet.x2 - onSheet.x1 + 1) / (landscape ? 1024.0 : 1280.0);
    for (size_t n = 0; n < boxes.size(); n++) {
      const double px = markers[n].x + 20, py = markers[n].y + 20;
      const double x = landscape ? onSheet.x1 + s * py : onSheet.x1 + s * px;
      const double y = landscape ? onSheet.y2 + 1 - s * px : onSheet.y1 + s * py;
      EXPECT_NEAR(boxes[n].cx() + 0.5, x, 1.5) << "marker " << n;
      EXPECT_NEAR(boxes[n].cy() + 0.5, y, 1.5) << "marker " << n;
    }
    // Centred on the sheet.
    EXPECT_NEAR(onSheet.cx() + 0.5, PaperWidth / 2.0, 1.5);
    EXPECT_NEAR(onSheet.cy() + 0.5, PaperHeight / 2.0, 1.5);
  }
}

// Every page that prints is a sheet of its own, the pages in order.
TEST_F(PaperTest, EveryPageOfAFileReachesItsOwnSheet) {
  TavoPageList document;
  const int colours[] = {1, 2, 4};
  document.Page(0)->AddObject(document.Page(0)->CurrentLayer(),
                              new FilledRect(600, 400, 80, 80, colours[0], -1));
  TavoPage* layerless = new TavoPage;
  layerless->Delete(0);
  document.Append(layerless);
  for (int n = 1; n < 3; n++) {
    TavoPage* page = new TavoPage;
    page->AddObject(page->CurrentLayer(), new FilledRect(600, 400, 80, 80, colours[n], -1));
    document.Append(page);
  }
  Rendering rendering = Print(&document);
  ASSERT_EQ(rendering.status, 0) << rendering.said;
  EXPECT_EQ(rendering.said.find("Error"), std::string::npos) << rendering.said;
  ASSERT_EQ(rendering.sheets.size(), 3u) << rendering.said;
  for (int n = 0; n < 3; n++)
    EXPECT_FALSE(ColourBox(rendering.sheets[n], PaletteRgb(colours[n])).Empty()) << "page " << n;
}

// A font name from a unit or a document is the presenter's: none may end
// the name early and run the rest as code, nor make the interpreter fail.
// Each name sets a text and a character; a rectangle after them must still
// print, and the text must still show.
TEST_F(PaperTest, HostileFontNamesNeitherBreakNorProgramThePostScript) {
  const std::string names[] = {
      "Times Roman",
      "a(b",
      "Odd>Font",
      "Odd<Font",
      "Font/Slash",
      "Brace{Font}",
      "Bracket[Font]",
      "Per%cent",
      "New\nLine",
      "Tab\tand\rreturn",
      "",
      "Caf\xe9\x80\x9f",
      // Each of these runs code of its own when written as it stands.
      "Times-Roman findfont pop (INJECTED) print flush /X",
      "x%\n(INJECTED) print flush",
      "x)(INJECTED) print flush(",
      "x <494E4A4543544544> print flush",
      "x{(INJECTED) print flush}exec/y",
      "x/y (INJECTED) print flush quit",
  };
  int n = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE("font name \"" + name + "\"");
    TavoPageList document;
    TavoPage* page = document.Page(0);
    page->AddObject(page->CurrentLayer(),
                    new Text(100, 100, 0, 0, 1, "Text", 4, 40.0f, 0, name.c_str(), -1, 1.0f));
    page->AddObject(page->CurrentLayer(),
                    new Char(400, 100, 2, 'W', 40.0f, 0, name.c_str(), -1, 0, 1.0f));
    page->AddObject(page->CurrentLayer(), new FilledRect(600, 600, 100, 100, 4, -1));
    Rendering rendering = Print(&document, "font" + std::to_string(n++));
    EXPECT_EQ(rendering.status, 0) << rendering.said;
    EXPECT_EQ(rendering.said.find("Error"), std::string::npos) << rendering.said;
    EXPECT_EQ(rendering.said.find("INJECTED"), std::string::npos) << rendering.said;
    EXPECT_EQ(rendering.said.find("OPERANDS LEFT"), std::string::npos) << rendering.said;
    EXPECT_EQ(rendering.sheets.size(), 1u) << rendering.said;
    if (rendering.sheets.size() != 1) continue;
    EXPECT_FALSE(ColourBox(rendering.sheets[0], PaletteRgb(1)).Empty()) << "the text is lost";
    EXPECT_FALSE(ColourBox(rendering.sheets[0], PaletteRgb(2)).Empty()) << "the character is lost";
    EXPECT_FALSE(ColourBox(rendering.sheets[0], PaletteRgb(4)).Empty()) << "the page stopped";
  }
}

// A style outside 0 to 5 draws solid on the screen; on paper the dash of the
// line before it must not carry over.
TEST_F(PaperTest, LineOfUnknownStyleAfterADashedOneIsSolid) {
  TavoPageList document;
  TavoPage* page = document.Page(0);
  // Colour 0 at the document's 1:0.43 scale: the dash pattern [4 7] has
  // gaps of 3 points, wide enough for 72 dpi.
  page->AddObject(page->CurrentLayer(), new Line(100, 300, 1000, 0, 1, 0, 6, 3, 0, 0, -1, 0, 0));
  page->AddObject(page->CurrentLayer(), new Line(100, 600, 1000, 0, 1, 0, 6, 9, 0, 0, -1, 0, 0));
  // The screen: the dashed line has gaps, the other none.
  SetDrawColour(PixelTable[7]);
  SetDrawFunction(GXcopy);
  XFillRectangle(display, pixmap, DrawPixmapGC, 0, 0, 1280, 1024);
  page->Draw(1.0f, 0, 0);
  XSync(display, False);
  XImage* screen = XGetImage(display, pixmap, 0, 0, 1280, 1024, AllPlanes, ZPixmap);
  ASSERT_NE(screen, nullptr);
  auto screenInked = [&](int y) {
    int inked = 0;
    for (int x = 150; x < 1050; x++)
      if (XGetPixel(screen, x, y) != PixelTable[7]) ++inked;
    return inked / 900.0;
  };
  EXPECT_LT(screenInked(300), 0.8);
  EXPECT_EQ(screenInked(600), 1.0);
  XDestroyImage(screen);

  Rendering rendering = Print(&document);
  ASSERT_EQ(rendering.status, 0) << rendering.said;
  ASSERT_EQ(rendering.sheets.size(), 1u);
  const PaperImage& sheet = rendering.sheets[0];
  // The page's rows 300 and 600 on the portrait sheet, whose page starts at
  // (20, 199.4) and takes 0.4328 points a pixel.
  const double s = 554.0 / 1280, top = (842 - s * 1024) / 2;
  auto paperInked = [&](int y) {
    const int row = static_cast<int>(top + s * y);
    int inked = 0, all = 0;
    for (int x = static_cast<int>(20 + s * 150); x < static_cast<int>(20 + s * 1050); x++, all++)
      if (!sheet.At(x, row).White()) ++inked;
    return static_cast<double>(inked) / all;
  };
  EXPECT_LT(paperInked(300), 0.8);
  EXPECT_EQ(paperInked(600), 1.0);
}

}  // namespace
