#include "tests/harness/LiveReceiver.h"

#include <unistd.h>

#include "tests/harness/DaemonLog.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/XServer.h"

void LiveReceiverTest::Launch(const char* group, int port) {
  display = OpenTestDisplay();
  ASSERT_NE(display, nullptr);
  log = dir + "/krt.log";
  ASSERT_TRUE(StartTavo(tavo, dir, {group, std::to_string(port), "1"}, {"KRT_LOG=" + log}));
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  shell = FindWindowByTitle(display, "Vidozer 1.4");
  ASSERT_NE(shell, 0u);
  // Large enough that the top of the page is on the screen.
  Xdotool({"windowsize", std::to_string(shell), "1340", "1100"});
  area = DrawingArea(display, shell);
  ASSERT_NE(area, 0u);
  ASSERT_TRUE(sender.Open(group, port, 1)) << sender.error();
  white = RgbPixel(255, 255, 255);
  blue = RgbPixel(0, 0, 0xd4);
  red = RgbPixel(255, 0, 0);
  yellow = RgbPixel(255, 255, 0);
}

void LiveReceiverTest::TearDown() {
  tavo.Kill();
  StopLoggedDaemons(log);
  if (display) XCloseDisplay(display);
}

bool LiveReceiverTest::WaitPixel(int x, int y, unsigned long pixel, int timeout_ms) {
  for (int waited = 0;; waited += 20) {
    if (PixelAt(display, area, x, y) == pixel) return true;
    if (waited >= timeout_ms) return false;
    usleep(20000);
  }
}
