// What a zoomed viewer of the real program sees as units arrive: every
// kind that is drawn at once stands where a whole redraw of the page puts
// it, the telepointer's tip points at what lies under its zoomed place, an
// object of a page not shown waits for that page, and an arrow keeps its
// width. Read back from the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/XServer.h"
#include "tools/wbsend/DataUnit.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

const char* kGroup = "224.7.7.14";
constexpr int kPort = 7760;

using Picture = std::vector<unsigned long>;

// Kind 3 units in page pixels.
DataUnit BoxUnit(int page, int code, int n, int x1, int y1, int x2, int y2, int colour,
                 int width = 0, int style = 0) {
  const bool outline = code == 3 || code == 5;
  DataUnit unit(outline ? 64 : 68);
  unit.Header(3, n, code, page).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
  unit.Float(48, Fy(y2)).Word(52, colour);
  if (outline) return unit.Word(56, style).Word(60, width);
  return unit.Word(64, colour);
}

DataUnit LineUnit(int page, int n, int x1, int y1, int x2, int y2, int colour, int width,
                  int style, int arrow) {
  DataUnit unit(68);
  unit.Header(3, n, 1, page).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
  return unit.Float(48, Fy(y2)).Word(52, colour).Word(56, style).Word(60, width).Word(64, arrow);
}

class ZoomedUnits : public LiveReceiverTest {
 protected:
  void SetUp() override {
    dir = MakeTavoDir("zoomedunits");
    WritePpm(dir + "/quad.ppm", 2, 2, {255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
    Launch(kGroup, kPort);
  }
  // The part of the window that the objects of these tests reach at the
  // zoom: page (0, 0) to (400, 320).
  Picture Snap() {
    XSync(display, False);
    return AreaPixels(display, area, 0, 0, width_, height_);
  }
  void Reach(float zoom) {
    width_ = std::min(1280, static_cast<int>(400 * zoom));
    height_ = std::min(1024, static_cast<int>(320 * zoom));
  }
  // The window once it differs from `before` and has stopped changing.
  Picture SnapChanged(const Picture& before) {
    Picture now = Snap();
    for (int waited = 0; now == before && waited < 5000; waited += 20) {
      usleep(20000);
      now = Snap();
    }
    for (Picture again;; now = again) {
      usleep(30000);
      again = Snap();
      if (again == now) return now;
    }
  }
  int width_ = 1280, height_ = 1024;
  // The page redrawn whole (going to it again), known to be done when the
  // telepointer that was put up first is gone again.
  Picture SnapRedrawn(int page, float zoom) {
    const int px = static_cast<int>(1240 / zoom), py = static_cast<int>(990 / zoom);
    const int tx = static_cast<int>(px * zoom), ty = static_cast<int>(py * zoom);
    Pointer(1, 42, px, py);
    EXPECT_TRUE(WaitPointerPixels(tx, ty, true)) << "pointer at " << zoom;
    DataUnit go(36);
    Send(go.Header(12, page, 21, 0));
    EXPECT_TRUE(WaitPointerPixels(tx, ty, false)) << "redraw at " << zoom;
    return Snap();
  }
  std::string Differences(const Picture& a, const Picture& b) const {
    int count = 0, first = -1;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
      if (a[i] != b[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++count;
      }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at (" +
           std::to_string(first % width_) + ", " + std::to_string(first / width_) + ")";
  }
  void SendImage(int page, int n, int x1, int y1, int x2, int y2, const char* name) {
    DataUnit unit(128);
    unit.Header(3, n, 11, page).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
    Send(unit.Float(48, Fy(y2)).Word(52, 2).String(56, 64, name).Word(124, 1));
  }
  void SendFormula(int page, int n, int x, int y) {
    DataUnit formula(4124);
    formula.Header(3, n, 98, page).Float(36, Fx(x)).Float(40, Fy(y));
    formula.String(44, 4000, "\\frac{a}{b}").Word(4044, 8);
    Send(formula.String(4048, 64, "Times-Roman").Float(4116, 20.0f));
  }
  // Zoom to the percentage; a yellow 10 x 10 marker at page (100, 100)
  // shows when the page has been drawn at it.
  void ZoomTo(int percent) {
    const float zoom = percent / 100.0f;
    const int probe = static_cast<int>(100 * zoom) + 2;
    ASSERT_TRUE(TypeZoom(std::to_string(percent), probe, probe, yellow)) << percent;
  }
  void SendMarker(int page = 0, float zoom = 1.0f) {
    Send(BoxUnit(page, 2, 1, 100, 100, 110, 110, 3));
    const int probe = static_cast<int>(100 * zoom) + 2;
    ASSERT_TRUE(WaitPixel(probe, probe, yellow)) << tavo.Stderr();
  }
};

TEST_F(ZoomedUnits, EveryKindDrawnAtOnceIsWhereTheWholeRedrawPutsIt) {
  // Each unit numbered from the round's base b, on the round's page p.
  struct Step {
    const char* what;
    std::function<void(int p, int b)> send;
  };
  const std::vector<Step> steps = {
      {"filled rectangle", [&](int p, int b) { Send(BoxUnit(p, 2, b + 1, 130, 40, 190, 80, 4)); }},
      {"outline rectangle", [&](int p, int b) { Send(BoxUnit(p, 3, b + 2, 200, 40, 260, 90, 1, 3)); }},
      {"filled ellipse", [&](int p, int b) { Send(BoxUnit(p, 4, b + 3, 270, 40, 330, 80, 2)); }},
      {"dashed outline ellipse",
       [&](int p, int b) { Send(BoxUnit(p, 5, b + 4, 30, 130, 110, 190, 5, 4, 2)); }},
      {"line", [&](int p, int b) { Send(LineUnit(p, b + 5, 120, 130, 240, 190, 6, 2, 0, 0)); }},
      {"arrow", [&](int p, int b) { Send(LineUnit(p, b + 6, 250, 140, 370, 150, 0, 2, 0, 1)); }},
      {"dashed arrow with two heads",
       [&](int p, int b) { Send(LineUnit(p, b + 7, 250, 180, 370, 200, 9, 3, 1, 3)); }},
      {"first side", [&](int p, int b) { Send(LineUnit(p, b + 10, 40, 210, 140, 220, 12, 1, 0, 0)); }},
      {"second side", [&](int p, int b) { Send(LineUnit(p, b + 11, 140, 220, 90, 290, 12, 1, 0, 0)); }},
      {"third side", [&](int p, int b) { Send(LineUnit(p, b + 12, 90, 290, 40, 210, 12, 1, 0, 0)); }},
      {"filled polygon",
       [&](int p, int b) {
         DataUnit unit(60);
         Send(unit.Header(3, b + 13, 18, p).Word(36, 10).Word(48, b + 10).Word(52, b + 12));
       }},
      {"image", [&](int p, int b) { SendImage(p, b + 8, 160, 220, 220, 260, "quad.ppm"); }},
      {"formula", [&](int p, int b) { SendFormula(p, b + 9, 260, 240); }},
  };
  int base = 0, page = 0;
  float shown = 1.0f;
  for (int percent : {50, 150, 200, 300}) {
    // A page of its own for each zoom, shown first at the zoom before.
    ++page;
    DataUnit go(36);
    Send(go.Header(12, page, 21, 0));
    SendMarker(page, shown);
    ZoomTo(percent);
    const float zoom = percent / 100.0f;
    shown = zoom;
    Reach(zoom);
    Picture before = SnapRedrawn(page, zoom);
    base += 100;
    for (const Step& step : steps) {
      step.send(page, base);
      const Picture drawn = SnapChanged(before);
      EXPECT_NE(drawn, before) << percent << "%, " << step.what << ": nothing drawn";
      before = SnapRedrawn(page, zoom);
      EXPECT_EQ(Differences(drawn, before), "") << percent << "%, " << step.what;
    }
  }
}

// The tip at the zoomed place of the page position, over what the page
// shows there; the next position erases exactly the square drawn.
TEST_F(ZoomedUnits, TelepointerTipPointsAtTheObjectUnderItAtEveryZoom) {
  SendMarker();
  Send(BoxUnit(0, 2, 2, 300, 250, 340, 290, 4));
  ASSERT_TRUE(WaitPixel(320, 270, blue));
  int shown = 100;
  for (int percent : {100, 50, 150, 200, 300}) {
    if (percent != shown) ZoomTo(percent);
    shown = percent;
    const float zoom = percent / 100.0f;
    const int tx = static_cast<int>(320 * zoom), ty = static_cast<int>(270 * zoom);
    Pointer(1, 42, 320, 270);
    ASSERT_TRUE(WaitPointerPixels(tx, ty, true)) << percent;
    // Right of and below the tip the image has no pixels: the object shows.
    EXPECT_EQ(PixelAt(display, area, tx + 2, ty + 2), blue) << percent;
    if (percent != 100) {
      EXPECT_EQ(PointerPixels(320, 270), 0) << percent;
    }
    Pointer(1, 42, 200, 20);
    ASSERT_TRUE(WaitPointerPixels(static_cast<int>(200 * zoom), static_cast<int>(20 * zoom), true));
    EXPECT_EQ(PointerPixels(tx, ty), 0) << percent << "%: left behind";
    Pointer(1, 42, 320, 270);  // the next zoom's redraw takes it off
    ASSERT_TRUE(WaitPointerPixels(tx, ty, true)) << percent;
  }
}

// A unit for page 1 while page 0 is shown goes to page 1 and shows with it;
// a change unit for page 1 still shows page 1.
TEST_F(ZoomedUnits, ObjectOfAPageNotShownWaitsForThatPage) {
  Send(FilledRectDataUnit(1, 5, 1, 500, 400, 600, 480));
  Send(FilledRectDataUnit(0, 6, 4, 50, 50, 60, 60));
  ASSERT_TRUE(WaitPixel(55, 55, blue)) << tavo.Stderr();
  XSync(display, False);
  EXPECT_EQ(CountPixels(display, area, 0, 0, 1280, 1024, red), 0);
  DataUnit go(36);
  Send(go.Header(12, 1, 21, 0));
  ASSERT_TRUE(WaitPixel(550, 440, red));
  EXPECT_EQ(PixelAt(display, area, 55, 55), white);
  Send(go.Header(12, 0, 21, 0));
  ASSERT_TRUE(WaitPixel(55, 55, blue));
  EXPECT_EQ(CountPixels(display, area, 0, 0, 1280, 1024, red), 0);
  // So too once page 0 has been drawn by a page command.
  Send(FilledRectDataUnit(1, 7, 1, 700, 400, 760, 440));
  Send(FilledRectDataUnit(0, 8, 4, 80, 50, 90, 60));
  ASSERT_TRUE(WaitPixel(85, 55, blue));
  EXPECT_EQ(CountPixels(display, area, 0, 0, 1280, 1024, red), 0);
  DataUnit colour(40);
  Send(colour.Header(13, 5, 11, 1).Word(36, 2));
  ASSERT_TRUE(WaitPixel(550, 440, RgbPixel(0, 255, 0)));
  EXPECT_EQ(PixelAt(display, area, 55, 55), white);
  EXPECT_EQ(PixelAt(display, area, 730, 420), red);
}

// A width-2 arrow's shaft is as thick as a width-2 line at the zoom.
TEST_F(ZoomedUnits, ArrowKeepsItsWidthAtEveryZoom) {
  SendMarker();
  Send(LineUnit(0, 3, 150, 300, 350, 300, 0, 2, 0, 1));
  const unsigned long black = RgbPixel(0, 0, 0);
  ASSERT_TRUE(WaitPixel(250, 300, black));
  struct Case {
    int percent, thick;
  } cases[] = {{100, 2}, {150, 3}, {200, 4}};
  for (const Case& c : cases) {
    if (c.percent != 100) ZoomTo(c.percent);
    const float zoom = c.percent / 100.0f;
    XSync(display, False);
    EXPECT_EQ(CountPixels(display, area, static_cast<int>(250 * zoom), 0, 1, 1024, black), c.thick)
        << c.percent;
    // The head: over two widths across near the tip.
    int rows = 0;
    const int tip = static_cast<int>(350 * zoom);
    for (int y = 0; y < 1024; y++)
      if (CountPixels(display, area, tip - 3 * c.thick, y, 3 * c.thick, 1, black) > 0) ++rows;
    EXPECT_GE(rows, 2 * c.thick + 1) << c.percent;
  }
}

}  // namespace
