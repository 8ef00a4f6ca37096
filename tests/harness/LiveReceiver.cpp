#include "tests/harness/LiveReceiver.h"

#include <unistd.h>

#include <string>

#include "tests/harness/DaemonLog.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/XServer.h"

void LiveReceiverTest::Launch(const char* group, int port, const std::vector<std::string>& env) {
  display = OpenTestDisplay();
  ASSERT_NE(display, nullptr);
  // The log goes to the daemon as KRT_LOG, and TearDown reads the pids from it to stop the
  // daemons.
  log = dir + "/krt.log";
  std::vector<std::string> settings = env;
  settings.push_back("KRT_LOG=" + log);
  ASSERT_TRUE(StartTavo(tavo, dir, {group, std::to_string(port), "1"}, settings));
  // "joined" is the daemon's last step before units can arrive; on failure tavo's stderr is shown.
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  shell = FindWindowByTitle(display, "Vidozer 1.4");
  ASSERT_NE(shell, 0u);
  // Large enough that the top of the page is on the screen.
  Xdotool({"windowsize", std::to_string(shell), "1340", "1100"});
  // The drawing area is looked up only after the resize.
  area = DrawingArea(display, shell);
  ASSERT_NE(area, 0u);
  ASSERT_TRUE(sender.Open(group, port, 1)) << sender.error();
  white = RgbPixel(255, 255, 255);
  blue = RgbPixel(0, 0, 0xd4);
  red = RgbPixel(255, 0, 0);
  yellow = RgbPixel(255, 255, 0);
}

void LiveReceiverTest::TearDown() {
  // tavo goes first, and then every daemon the log recorded.
  tavo.Kill();
  StopLoggedDaemons(log);
  if (display) XCloseDisplay(display);
}

bool WaitPixelAt(Display* display, Window area, int x, int y, unsigned long pixel,
                 int timeout_ms) {
  for (int waited = 0;; waited += 20) {
    if (PixelAt(display, area, x, y) == pixel) return true;
    if (waited >= timeout_ms) return false;
    usleep(20000);
  }
}

bool LiveReceiverTest::WaitPixel(int x, int y, unsigned long pixel, int timeout_ms) {
  return WaitPixelAt(display, area, x, y, pixel, timeout_ms);
}

bool LiveReceiverTest::TypeZoom(const std::string& typed, int x, int y, unsigned long pixel) {
  // The Zoom field is found by its size, 70 x 35.
  Window zoom = FindChildOfSize(display, shell, 70, 35);
  if (!zoom) return false;
  // On a loaded machine a key can come too early for the field: the entry
  // is made again then.
  for (int attempt = 0; attempt < 3; attempt++) {
    // As in ClickQuitButton, the pointer is parked at 0,0 before the click.
    if (!Xdotool({"mousemove", "0", "0"}) || !ClickAt(zoom, 35, 17)) return false;
    if (!Xdotool({"mousemove", "--window", std::to_string(zoom), "5", "5"})) return false;
    // End and then five BackSpaces clear the field's last five characters.
    if (!Xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"}))
      return false;
    if (!TypeAndReturn(zoom, typed)) return false;
    // At 3 seconds an attempt, three attempts can take about 9 seconds before it gives up.
    if (WaitPixel(x, y, pixel, 3000)) return true;
  }
  return false;
}

void LiveReceiverTest::Pointer(int kind, int code, int x, int y) {
  DataUnit datagram(44);
  // The tip goes at bytes 36 and 40 as page fractions: x = 640 gives 0.5.
  datagram.Header(kind, 0, code, 0).Float(36, Fx(x)).Float(40, Fy(y));
  ASSERT_TRUE(sender.SendPointer(datagram.bytes()));
}

int LiveReceiverTest::PointerPixels(int x, int y) {
  XSync(display, False);
  // The area runs from x-30 to x+1 and from y-1 to y+30, so it lies mostly left of and below the
  // tip.
  return CountPixels(display, area, x - 30, y - 1, 32, 32, red);
}

bool LiveReceiverTest::WaitPointerPixels(int x, int y, bool shown) {
  // At most 5 s, in 20 ms steps.
  for (int waited = 0; waited < 5000; waited += 20) {
    if ((PointerPixels(x, y) > 0) == shown) return true;
    usleep(20000);
  }
  return false;
}

DataUnit FilledRectDataUnit(int page, int n, int colour, int x1, int y1, int x2, int y2) {
  DataUnit unit(68);
  // Corners are floats at 36 to 48, and the colour goes into both 52 and 64.
  unit.Header(3, n, 2, page).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
  unit.Float(48, Fy(y2)).Word(52, colour).Word(64, colour);
  return unit;
}

DataUnit FileDataUnit(int kind, const char* name) {
  // A kind 1 unit is 56 bytes and any other kind is 68, with the name in 32 bytes at offset 24.
  DataUnit unit(kind == 1 ? 56 : 68);
  unit.Header(kind, 0, 0, 0).String(24, 32, name);
  return unit;
}

DataUnit ImageDataUnit(int page, int n, const char* name, int x1, int y1, int x2, int y2) {
  DataUnit unit(128);
  unit.Header(3, n, 11, page).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
  // The name takes up to 64 bytes from offset 56 and ends before the word at 124.
  unit.Float(48, Fy(y2)).Word(52, 2).String(56, 64, name).Word(124, 1);
  return unit;
}

void ClickQuitButton(Display* display, Window shell) {
  // Quit is found by its size, 60 x 35.
  Window quit = FindChildOfSize(display, shell, 60, 35);
  ASSERT_NE(quit, 0u);
  // A synchronous move to where the pointer already is would wait for ever.
  ASSERT_TRUE(Xdotool({"mousemove", "0", "0"}));
  ASSERT_TRUE(ClickAt(quit, 30, 17));
}

void LiveReceiverTest::ClickQuit() { ClickQuitButton(display, shell); }
