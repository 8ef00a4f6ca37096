// A presenter's live session against the real program and the daemon
// stand-in: what each data unit and telepointer datagram shows in the
// window, read back pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

const char* kGroup = "224.7.7.7";
constexpr int kPort = 7700;

class LiveSession : public LiveReceiverTest {
 protected:
  void SetUp() override {
    dir = MakeTavoDir("live");
    Launch(kGroup, kPort);
  }

  void SendBox(int code, int n, int page, int x1, int y1, int x2, int y2, int colour,
               int width = 0, int style = 0) {
    DataUnit unit(68);
    unit.Header(3, n, code, page).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
    unit.Float(48, Fy(y2)).Word(52, colour).Word(56, style).Word(60, width);
    Send(unit);
  }
};

TEST_F(LiveSession, UnitsShowAsTheyArriveAndQuitEndsCleanly) {
  std::vector<std::string> lines = DaemonLogLines(log);
  EXPECT_GE(LineIndex(lines, "logon 224.7.7.7 7700 1 A"), 0) << ReadFile(log);

  // A filled blue rectangle, drawn at once.
  SendBox(2, 1, 0, 40, 60, 200, 160, 4);
  ASSERT_TRUE(WaitPixel(120, 110, blue)) << tavo.Stderr();
  EXPECT_EQ(PixelAt(display, area, 40, 60), blue);
  EXPECT_EQ(PixelAt(display, area, 199, 159), blue);
  EXPECT_EQ(PixelAt(display, area, 39, 110), white);
  EXPECT_EQ(PixelAt(display, area, 120, 161), white);

  // It is in the backing pixmap too: an expose of a cleared window brings it back.
  XClearArea(display, area, 0, 0, 300, 300, False);
  XSync(display, False);
  EXPECT_EQ(PixelAt(display, area, 120, 110), white);
  XClearArea(display, area, 0, 0, 300, 300, True);
  EXPECT_TRUE(WaitPixel(120, 110, blue));

  // An outlined red ellipse, four pixels wide.
  SendBox(5, 2, 0, 250, 60, 410, 200, 1, 4);
  ASSERT_TRUE(WaitPixel(251, 130, red));
  EXPECT_EQ(PixelAt(display, area, 330, 130), white);

  // A deletion redraws the page without the rectangle; a creation unit with
  // its number, of another type, brings it back.
  DataUnit remove(36);
  Send(remove.Header(23, 1, 1, 0));
  ASSERT_TRUE(WaitPixel(120, 110, white));
  EXPECT_EQ(PixelAt(display, area, 251, 130), red);
  DataUnit undo(36);
  Send(undo.Header(3, 1, 42, 0));
  ASSERT_TRUE(WaitPixel(120, 110, blue));

  // To an empty page and back.
  DataUnit go(36);
  Send(go.Header(12, 1, 21, 0));
  ASSERT_TRUE(WaitPixel(120, 110, white));
  EXPECT_EQ(PixelAt(display, area, 251, 130), white);
  Send(go.Header(12, 0, 21, 0));
  ASSERT_TRUE(WaitPixel(120, 110, blue));
  EXPECT_TRUE(WaitPixel(251, 130, red));

  // A yellow background under the shapes.
  DataUnit background(36);
  Send(background.Header(12, 0, 22, 0).Word(28, 3));
  ASSERT_TRUE(WaitPixel(20, 20, yellow));
  EXPECT_EQ(PixelAt(display, area, 120, 110), blue);

  // The telepointer: the test is on the code only, whatever the kind; the
  // next datagram erases the old image; a pointer-off unit removes it.
  Pointer(3, 3, 600, 400);  // not a pointer datagram
  Pointer(1, 42, 700, 400);
  ASSERT_TRUE(WaitPointerPixels(700, 400, true));
  EXPECT_EQ(PointerPixels(600, 400), 0);
  Pointer(3, 42, 700, 600);
  ASSERT_TRUE(WaitPointerPixels(700, 600, true));
  EXPECT_TRUE(WaitPointerPixels(700, 400, false));
  EXPECT_EQ(PixelAt(display, area, 690, 420), yellow);
  DataUnit off(36);
  Send(off.Header(42, 0, 0, 0));
  ASSERT_TRUE(WaitPointerPixels(700, 600, false));

  // Quit: leave, close, then SIGINT to the daemon; status 0.
  ASSERT_NO_FATAL_FAILURE(ClickQuit());
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
  ASSERT_TRUE(WaitForDaemonLog(log, "signal", 5000));
  lines = DaemonLogLines(log);
  long leave = LineIndex(lines, "leave");
  long close = LineIndex(lines, "close", leave);
  long signal = LineIndex(lines, "signal 2", close);
  EXPECT_TRUE(leave >= 0 && close > leave && signal > close) << ReadFile(log);
}

TEST_F(LiveSession, HostileUnitsAreDroppedAndTheSessionGoesOn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<DataUnit> units;
  units.push_back(DataUnit(55).Header(3, 1, 2, 0));  // one byte short
  units.push_back(DataUnit(8));                      // no kind
  units.push_back(DataUnit(4048).Header(3, 2, 10, 0).Word(44, -1));
  units.push_back(DataUnit(4048).Header(3, 3, 10, 0).Word(44, 1000000000));
  units.push_back(DataUnit(64).Header(13, 3, 17, 0).Word(44, 1000000000));
  DataUnit name(56);
  name.Header(1, 0, 0, 0);
  for (size_t i = 24; i < 56; ++i) name.Byte(i, 'x');  // no NUL
  units.push_back(name);
  units.push_back(DataUnit(68).Header(3, 4, 2, 0).Float(36, nan).Float(40, inf).Float(44, 1e30f)
                      .Float(48, -inf).Word(52, 24));
  units.push_back(DataUnit(64).Header(3, 5, 3, 0).Float(44, 0.1f).Float(48, 0.1f).Word(52, -1)
                      .Word(56, 6).Word(60, 2000000000));
  units.push_back(DataUnit(36).Header(12, 0, 22, 0).Word(28, 99));
  for (const DataUnit& unit : units) Send(unit);
  DataUnit datagram(43);  // one byte short of a pointer datagram
  ASSERT_TRUE(sender.SendPointer(datagram.Header(3, 0, 42, 0).bytes()));

  // The program is still there and draws what comes next.
  SendBox(2, 9, 0, 500, 300, 540, 340, 4);
  ASSERT_TRUE(WaitPixel(520, 320, blue)) << tavo.Stderr();
  EXPECT_TRUE(tavo.Running());
}

}  // namespace
