// A presenter's session of documents, strokes, text runs and zoom against
// the real program and the daemon stand-in, read back from the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "tests/harness/Child.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/XServer.h"
#include "tools/wbsend/DataUnit.h"
#include "tools/wbsend/GroupSender.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

const char* kGroup = "224.7.7.8";
constexpr int kPort = 7710;

class PresenterSession : public LiveReceiverTest {
 protected:
  void SetUp() override {
    dir = MakeTavoDir("handlers");
    WriteFile(dir + "/talk.wb",
              "<DOC>\n<PAGE backg=7 name=\"One\">\n<LAYER orient=bottomleft>\n"
              "<FILLEDRECT x=100 y=100 width=200 height=100 fcolor=4 position=1></FILLEDRECT>\n"
              "</LAYER>\n</PAGE>\n<PAGE backg=3 name=\"Two\">\n"
              "<LAYER orient=bottomleft>\n</LAYER>\n</PAGE>\n"
              "</DOC>\n");
    Launch(kGroup, kPort);
  }
  void SendLine(int n, int x1, int y1, int x2, int y2, int colour, int width) {
    DataUnit unit(68);
    unit.Header(3, n, 1, 0).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
    unit.Float(48, Fy(y2)).Word(52, colour).Word(60, width);
    Send(unit);
  }
  bool WaitCount(int x, int y, int w, int h, unsigned long pixel, int at_least) {
    for (int waited = 0; waited < 5000; waited += 20) {
      XSync(display, False);
      if (CountPixels(display, area, x, y, w, h, pixel) >= at_least) return true;
      usleep(20000);
    }
    return false;
  }

};

TEST_F(PresenterSession, DocumentStrokesTextAndZoom) {
  // The document by name: its first page is drawn; its pages are 0 and 1.
  DataUnit load(56);
  Send(load.Header(1, 0, 0, 0).String(24, 32, "talk.wb"));
  ASSERT_TRUE(WaitPixel(200, 150, blue)) << tavo.Stderr();
  DataUnit go(36);
  Send(go.Header(12, 1, 21, 0));
  ASSERT_TRUE(WaitPixel(200, 150, yellow));
  Send(go.Header(12, 0, 21, 0));
  ASSERT_TRUE(WaitPixel(200, 150, blue));

  // A red stroke as segments, then the polyline that replaces them; moving
  // the polyline redraws the page with it at its new place.
  SendLine(20, 400, 400, 400, 400, 1, 5);
  SendLine(21, 400, 400, 600, 400, 1, 5);
  SendLine(22, 600, 400, 600, 600, 1, 5);
  ASSERT_TRUE(WaitPixel(500, 400, red));
  DataUnit poly(60);
  Send(poly.Header(3, 23, 20, 0).Word(36, 1).Word(44, 5).Word(48, 20).Word(52, 22));
  DataUnit move(44);
  Send(move.Header(13, 23, 3, 0).Float(36, Fx(0)).Float(40, Fy(100)));
  ASSERT_TRUE(WaitPixel(500, 500, red));
  EXPECT_EQ(PixelAt(display, area, 500, 400), white);
  EXPECT_EQ(PixelAt(display, area, 600, 650), red);

  // A text run and its characters: the page shows the text.
  DataUnit run(140);
  run.Header(3, 30, 13, 0).Float(36, Fx(100)).Float(40, Fy(800)).Word(52, 30).Word(60, 0);
  Send(run.String(64, 64, "Helvetica").Float(132, 40.0f));
  const std::string text = "Welcome";
  for (size_t i = 0; i < text.size(); ++i) {
    DataUnit c(52);
    c.Header(13, 30, 13, 0).Word(48, static_cast<int>(i));
    c.String(44, 4, std::string(1, text[i]));
    Send(c);
  }
  const unsigned long black = RgbPixel(0, 0, 0);
  ASSERT_TRUE(WaitCount(90, 760, 300, 60, black, 100));

  // Zoom 50%: the rectangle is drawn at half its place and size.
  Window zoom = FindChildOfSize(display, shell, 70, 35);
  ASSERT_NE(zoom, 0u);
  // Typing goes through the X server like a user's; on a loaded machine a
  // key can come too early for the field, so the entry is made again then.
  bool zoomed = false;
  for (int attempt = 0; attempt < 3 && !zoomed; attempt++) {
    ASSERT_TRUE(Xdotool({"mousemove", "0", "0"}));
    ASSERT_TRUE(ClickAt(zoom, 35, 17));
    ASSERT_TRUE(Xdotool({"mousemove", "--window", std::to_string(zoom), "5", "5"}));
    ASSERT_TRUE(Xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                         "BackSpace"}));
    ASSERT_TRUE(TypeAndReturn(zoom, "50"));
    zoomed = WaitPixel(200, 150, white) && WaitPixel(100, 75, blue, 1000);
  }
  ASSERT_TRUE(zoomed);
  EXPECT_EQ(PixelAt(display, area, 149, 99), blue);
  EXPECT_EQ(PixelAt(display, area, 151, 101), white);
  // Units go on at the new zoom: a change redraws at 50%.
  DataUnit colour(40);
  Send(colour.Header(13, 0, 11, 0).Word(36, 1));  // no object 0: only a redraw
  EXPECT_TRUE(WaitPixel(100, 75, blue));
}

}  // namespace
