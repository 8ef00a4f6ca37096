/*
 * Checks the drawing context that draws through two global GCs, one for the window and one for the
 * pixmap. CreateGCs builds each GC only while its global is null. The setters for colour,
 * function, line attributes and font apply to each target whose global (DrawWindow, DrawPixmap) is
 * set, and skip values the GC already holds from them. The fixture allocates the palette, clears
 * the GC globals and aims the context at a fresh window and pixmap before CreateGCs. Further tests
 * compare screen dashes with the PostScript dash lists, check palette fills and pixels on a
 * true-colour server, and round-trip floats through 32-bit words.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "objects/PostScriptDash.h"
#include "objects/Handles.h"
#include "objects/TavoPointer.h"
#include "receiver/PageDisplay.h"
#include "receiver/PaletteAllocation.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/XServer.h"

namespace {

// A window and a pixmap on the test server, with the drawing context aimed
// at both.
class DrawContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
    Window root = DefaultRootWindow(display);
    // A 200 by 200 window with a white background, and a pixmap of the same size and default
    // depth, so the same drawing can be read from both.
    window = XCreateSimpleWindow(display, root, 0, 0, 200, 200, 0, 0, 0xffffff);
    XMapWindow(display, window);
    pixmap = XCreatePixmap(display, window, 200, 200, DefaultDepth(display, 0));
    DrawColormap = DefaultColormap(display, 0);
    AllocatePalette(display, DrawColormap);
    // CreateGCs leaves existing GCs in place, so the globals are nulled here; otherwise the GCs
    // made on the previous test's closed display would be kept.
    DrawWindowGC = nullptr;
    DrawPixmapGC = nullptr;
    DrawPixmap = pixmap;
    SetDrawTarget(display, window);
    CreateGCs();
  }
  void TearDown() override {
    // The globals are cleared before the display closes, so nothing still names its window or
    // pixmap.
    DrawPixmap = 0;
    SetDrawTarget(nullptr, 0);
    XCloseDisplay(display);
  }
  XGCValues Values(GC gc, unsigned long mask) {
    XGCValues values;
    // XGetGCValues asks the server for the fields in mask, so the tests see what the GC really
    // holds rather than what the setters remember.
    XGetGCValues(display, gc, mask, &values);
    return values;
  }

  Display* display = nullptr;
  Window window = 0;
  Pixmap pixmap = 0;
};

TEST_F(DrawContextTest, CreateGCsCreatesEachGCOnce) {
  GC window_gc = DrawWindowGC, pixmap_gc = DrawPixmapGC;
  ASSERT_NE(window_gc, nullptr);
  ASSERT_NE(pixmap_gc, nullptr);
  // A second call keeps both GCs, and WindowGC returns the window's GC.
  CreateGCs();
  EXPECT_EQ(DrawWindowGC, window_gc);
  EXPECT_EQ(DrawPixmapGC, pixmap_gc);
  EXPECT_EQ(WindowGC(), window_gc);
}

TEST_F(DrawContextTest, SettersChangeOnlyTheGCsWhoseTargetIsSet) {
  SetDrawColour(PixelTable[1]);
  SetDrawFunction(GXcopy);
  // With DrawWindow at 0, the next setters reach only the pixmap's GC, so the window's GC keeps
  // red and GXcopy. Further down, a DrawPixmap of 0 works the same way the other way round.
  DrawWindow = 0;
  SetDrawColour(PixelTable[4]);
  SetDrawFunction(GXxor);
  EXPECT_EQ(Values(DrawWindowGC, GCForeground).foreground, PixelTable[1]);
  EXPECT_EQ(Values(DrawWindowGC, GCFunction).function, GXcopy);
  EXPECT_EQ(Values(DrawPixmapGC, GCForeground).foreground, PixelTable[4]);
  EXPECT_EQ(Values(DrawPixmapGC, GCFunction).function, GXxor);

  DrawWindow = window;
  DrawPixmap = 0;
  SetDrawColour(PixelTable[2]);
  EXPECT_EQ(Values(DrawWindowGC, GCForeground).foreground, PixelTable[2]);
  EXPECT_EQ(Values(DrawPixmapGC, GCForeground).foreground, PixelTable[4]);
}

TEST_F(DrawContextTest, LineAttributes) {
  const unsigned long mask = GCLineWidth | GCLineStyle | GCCapStyle | GCJoinStyle;
  struct Case {
    long long width;
    int butt, style;
    int line_style, cap, join;
    int xwidth;  // what the GCs hold: X's 16-bit range
  } cases[] = {
      {3, 0, 0, LineSolid, CapRound, JoinRound, 3},
      {2, 1, 0, LineSolid, CapButt, JoinMiter, 2},
      {1, 0, 4, LineOnOffDash, CapButt, JoinMiter, 1},
      {3, 0, 0, LineSolid, CapRound, JoinRound, 3},  // solid again after dashes
      {1, 0, 6, LineSolid, CapButt, JoinMiter, 1},   // no dash list: solid
      {1, 0, -1, LineSolid, CapRound, JoinRound, 1},
      {70000, 1, 0, LineSolid, CapButt, JoinMiter, 65535},  // not wrapped round to 4464
      {65535, 0, 0, LineSolid, CapRound, JoinRound, 65535},
      {-3, 0, 0, LineSolid, CapRound, JoinRound, 0},  // not read as a huge width
  };
  // Each case is applied on top of the previous one, so the fourth case checks that going back to
  // style 0 after a dash restores solid lines with round caps and joins. Width is clamped into X's
  // 0 to 65535: 70000 becomes 65535 rather than 70000 mod 65536 = 4464, and -3 becomes 0. Styles 0
  // and -1 give round caps and joins unless butt is set. Styles 4 and 6 give butt caps and miter
  // joins, but 6 stays LineSolid.
  for (const Case& c : cases) {
    SetLineAttr(c.width, c.butt, c.style);
    for (GC gc : {DrawWindowGC, DrawPixmapGC}) {
      XGCValues v = Values(gc, mask);
      EXPECT_EQ(v.line_width, c.xwidth) << c.width;
      EXPECT_EQ(v.line_style, c.line_style) << c.style;
      EXPECT_EQ(v.cap_style, c.cap) << c.style;
      EXPECT_EQ(v.join_style, c.join) << c.style;
    }
  }
}

// The setters skip what a GC already holds from them; whatever else changes
// a GC's colour, line width, function or font behind them, the next set
// still reaches it.
TEST_F(DrawContextTest, SettersSkipOnlyWhatTheGCsStillHold) {
  const Font font = XLoadFont(display, "fixed");
  const struct {
    const char* what;
    void (*change)(Display*, Pixmap);
  } changes[] = {
      {"palette fill", [](Display*, Pixmap) { FillPaletteRect(0, 0, 5, 5, 3); }},
      {"handles", [](Display*, Pixmap) {
         const HandleCentre c{50, 50};
         FillHandles(&c, 1, true);
       }},
      {"pixmap clear", [](Display* d, Pixmap p) { FillWithPixel(d, p, 0, 0, 200, 200, PixelTable[6]); }},
      {"new GCs", [](Display*, Pixmap) {
         // Fresh GCs start from X's defaults, so values remembered for the old GCs must not make
         // the setters skip.
         DrawWindowGC = DrawPixmapGC = nullptr;
         CreateGCs();
       }},
      {"telepointer", [](Display*, Pixmap) {
         TavoPointer pointer(100, 100, 1);
         pointer.BuildImage();
         pointer.Draw(1.0f, 0, 0);
       }},
  };
  // For each change, all four values are set, the change touches the GCs behind the setters, and
  // the same values are set again. If a setter skipped the second call because it still remembered
  // its value, the GC would keep whatever the change left there and the checks would fail.
  for (const auto& c : changes) {
    SetDrawColour(PixelTable[2]);
    SetLineAttr(5, 0, 0);
    SetDrawFunction(GXxor);
    SetDrawFont(font);
    c.change(display, pixmap);
    SetDrawColour(PixelTable[2]);
    SetLineAttr(5, 0, 0);
    SetDrawFunction(GXxor);
    SetDrawFont(font);
    for (GC gc : {DrawWindowGC, DrawPixmapGC}) {
      EXPECT_EQ(Values(gc, GCForeground).foreground, PixelTable[2]) << c.what;
      EXPECT_EQ(Values(gc, GCLineWidth).line_width, 5) << c.what;
      EXPECT_EQ(Values(gc, GCFunction).function, GXxor) << c.what;
      EXPECT_EQ(Values(gc, GCFont).font, font) << c.what;
    }
  }
  SetDrawFunction(GXcopy);
  // A dash style of the same width is a change.
  SetLineAttr(5, 0, 2);
  EXPECT_EQ(Values(DrawPixmapGC, GCLineStyle).line_style, LineOnOffDash);
}

TEST_F(DrawContextTest, DashesDrawOnOffFromOffsetFive) {
  // Style 1 is {3, 1} from offset 5: the first on-run is 3 - (5 mod 4) = 2.
  SetDrawFunction(GXcopy);
  SetDrawColour(PixelTable[0]);
  SetLineAttr(1, 0, 1);
  XGCValues white;
  white.foreground = PixelTable[7];
  // A separate GC paints the pixmap white, so only the line's own pixels read as black.
  GC clear = XCreateGC(display, pixmap, GCForeground, &white);
  XFillRectangle(display, pixmap, clear, 0, 0, 200, 200);
  XDrawLine(display, pixmap, DrawPixmapGC, 10, 10, 30, 10);
  std::string seen;
  for (int x = 10; x < 22; x++)
    seen += PixelAt(display, pixmap, x, 10) == PixelTable[0] ? '#' : '.';
  EXPECT_EQ(seen, "##.###.###.#");
  XFreeGC(display, clear);
}

// The on and off runs of a long line of the style on the pixmap, the first
// and last (cut by the offset and the end) left out; one run when solid.
constexpr int kRunsRead = 190;
std::vector<int> ScreenRuns(Display* display, Pixmap pixmap, int style) {
  SetDrawFunction(GXcopy);
  SetDrawColour(PixelTable[0]);
  SetLineAttr(1, 0, style);
  XGCValues white;
  white.foreground = PixelTable[7];
  GC clear = XCreateGC(display, pixmap, GCForeground, &white);
  XFillRectangle(display, pixmap, clear, 0, 0, 200, 200);
  XFreeGC(display, clear);
  XDrawLine(display, pixmap, DrawPixmapGC, 0, 10, 199, 10);
  // Read short of the line's end, so the last run counted is whole.
  std::vector<int> runs;
  // The pixels from x 0 are run-length encoded: each colour change stores the run just ended and
  // starts counting the new one. The first stored run is erased because the dash offset cuts it,
  // and the run still open at x 189 is never stored. A line with no change returns its single run
  // of 190.
  bool ink = PixelAt(display, pixmap, 0, 10) == PixelTable[0];
  int length = 0;
  for (int x = 0; x < kRunsRead; x++) {
    bool here = PixelAt(display, pixmap, x, 10) == PixelTable[0];
    if (here != ink) {
      runs.push_back(length);
      ink = here;
      length = 0;
    }
    length++;
  }
  if (runs.empty()) return {length};
  runs.erase(runs.begin());
  return runs;
}

// The numbers of "[a b ...] 0 setdash", or nothing when none is written.
std::vector<int> PostScriptDashes(int style) {
  // WrittenText collects what WritePostScriptDash writes to a stream. The line must start with '['
  // and end with "] 0 setdash", and the integers between are read back. No output gives an empty
  // list, which the caller treats as solid.
  std::string line = WrittenText([style](FILE* out) { WritePostScriptDash(out, style); });
  std::vector<int> dashes;
  if (line.empty()) return dashes;
  EXPECT_EQ(line.front(), '[') << line;
  EXPECT_EQ(line.substr(line.find(']')), "] 0 setdash\n") << line;
  std::istringstream numbers(line.substr(1, line.find(']') - 1));
  for (int n; numbers >> n;) dashes.push_back(n);
  return dashes;
}

// The screen and the PostScript share the dash lists: the runs a dashed line
// draws repeat the numbers PostScript is given, from some place in them.
TEST_F(DrawContextTest, EveryStyleDrawsTheDashesThatPostScriptWrites) {
  // Styles 0 to 6 are tried; a style with no PostScript dashes must draw one unbroken run over all
  // 190 read pixels.
  for (int style = 0; style <= 6; style++) {
    std::vector<int> runs = ScreenRuns(display, pixmap, style);
    std::vector<int> dashes = PostScriptDashes(style);
    if (dashes.empty()) {
      EXPECT_EQ(runs, std::vector<int>{kRunsRead}) << "style " << style << " draws solid";
      continue;
    }
    // At least two full cycles of runs are required, so a match cannot rest on a partial pattern.
    ASSERT_GE(runs.size(), 2 * dashes.size()) << style;
    bool matched = false;
    // The screen runs begin at a place in the pattern set by the offset, so each rotation of the
    // list is tried. For style 1's {3, 1} from offset 5, the runs after the dropped first one are
    // 1, 3, 1, 3 and so on, which match from start 1.
    for (size_t start = 0; start < dashes.size() && !matched; start++) {
      matched = true;
      for (size_t i = 0; i < runs.size(); i++)
        matched = matched && runs[i] == dashes[(start + i) % dashes.size()];
    }
    EXPECT_TRUE(matched) << "style " << style << ": screen runs " << ::testing::PrintToString(runs)
                         << ", PostScript " << ::testing::PrintToString(dashes);
  }
}

TEST_F(DrawContextTest, FillPaletteRectFillsBothTargets) {
  // The rectangle is given by its corners with the far edges excluded: (10, 20) to (40, 30) fills
  // 30 by 10 = 300 pixels, and x 40 stays unfilled. XSync lets the window's drawing finish before
  // it is read.
  FillPaletteRect(10, 20, 40, 30, 4);
  EXPECT_EQ(CountPixels(display, pixmap, 10, 20, 30, 10, PixelTable[4]), 300);
  EXPECT_NE(PixelAt(display, pixmap, 40, 25), PixelTable[4]);
  XSync(display, False);
  EXPECT_EQ(CountPixels(display, window, 10, 20, 30, 10, PixelTable[4]), 300);
  // A palette index outside the table falls back to entry 0.
  FillPaletteRect(0, 0, 5, 5, 24);
  EXPECT_EQ(CountPixels(display, pixmap, 0, 0, 5, 5, PixelTable[0]), 25);
}

// On a true-colour visual, each palette entry becomes the pixel of its RGB value. XorPixel is
// red's pixel xor white's, and PalettePixel gives entry 0 for -1 and 24, both outside the table.
TEST(PaletteTest, PixelsOnTrueColour) {
  Display* display = OpenTestDisplay();
  ASSERT_NE(display, nullptr);
  AllocatePalette(display, DefaultColormap(display, 0));
  EXPECT_EQ(PixelTable[0], RgbPixel(0, 0, 0));
  EXPECT_EQ(PixelTable[1], RgbPixel(0xff, 0, 0));
  EXPECT_EQ(PixelTable[4], RgbPixel(0, 0, 0xd4));
  EXPECT_EQ(PixelTable[7], RgbPixel(0xff, 0xff, 0xff));
  EXPECT_EQ(PixelTable[13], RgbPixel(0x58, 0x54, 0x44));
  EXPECT_EQ(PixelTable[23], RgbPixel(0x55, 0x55, 0x55));
  EXPECT_EQ(XorPixel, PixelTable[1] ^ PixelTable[7]);
  EXPECT_EQ(InterfacePixels[0], RgbPixel(0xcc, 0xcc, 0xcc));
  EXPECT_EQ(InterfacePixels[1], RgbPixel(0x33, 0x33, 0x33));
  EXPECT_EQ(InterfacePixels[2], RgbPixel(0xbe, 0xbe, 0xbe));
  EXPECT_EQ(PalettePixel(-1), PixelTable[0]);
  EXPECT_EQ(PalettePixel(24), PixelTable[0]);
  XCloseDisplay(display);
}

TEST(WireFloatTest, RoundTrips) {
  // FloatToWord gives the IEEE-754 bit pattern, 0.5 as 0x3F000000, and WordToFloat reverses it
  // exactly; the sign of -0.0 survives as 0x80000000.
  EXPECT_EQ(FloatToWord(0.5f), 0x3F000000u);
  EXPECT_EQ(WordToFloat(0x3F000000u), 0.5f);
  for (float v : {0.0f, -0.0001f, 0.0999f, 1.0f, 1e30f, -3.25f}) {
    EXPECT_EQ(WordToFloat(FloatToWord(v)), v);
  }
  EXPECT_EQ(FloatToWord(-0.0f), 0x80000000u);
}

}  // namespace
