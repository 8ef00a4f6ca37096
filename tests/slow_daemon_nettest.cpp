// The receiver reading its daemon at any pace: a daemon that sends an
// indication a byte at a time, slower than the stream bound in all, is
// slow, not lost; a burst larger than one batch, received at once, is
// drawn to its last unit without any more bytes to wake the receiver. Its
// daemon is the fed stand-in, so that the test writes the stream itself.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "krt/KRT.h"
#include "tests/harness/Child.h"
#include "tests/harness/DaemonFeed.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/PrivateTmp.h"
#include "tools/unitmix/IndicationBytes.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

constexpr int kFeedWaitMs = 20000;
constexpr int kBlue = 4, kRed = 1, kYellow = 3;

class SlowDaemon : public LiveReceiverTest {
 protected:
  void SetUp() override {
    dir = MakeTempDir("slowdaemon");
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(symlink(FedDaemonProgram().c_str(), (dir + "/krt").c_str()), 0);
    ASSERT_NO_FATAL_FAILURE(Launch("224.17.1.1", 7960));
    int pid = 0, port = 0;
    ASSERT_TRUE(LoggedDaemonStart(log, &pid, &port)) << ReadFile(log);
    ASSERT_TRUE(feed.Open(port)) << ReadFile(log);
  }

  void Feed(const DataUnit& unit) {
    ASSERT_TRUE(feed.WriteUnit(unit.bytes(), kFeedWaitMs)) << "the receiver stopped reading";
  }

  DaemonFeed feed;
};

TEST_F(SlowDaemon, AnIndicationThatTakesLongerThanTheBoundIsDrawn) {
  ASSERT_NO_FATAL_FAILURE(Feed(FilledRectDataUnit(0, 1, kBlue, 100, 100, 300, 200)));
  ASSERT_TRUE(WaitPixel(200, 150, blue)) << tavo.Stderr();
  // A rectangle unit with room to spare, a byte every 15 ms: about 5 s
  // from its first byte to its last, with no gap near the bound.
  DataUnit slow = FilledRectDataUnit(0, 2, kRed, 400, 100, 600, 200);
  std::vector<uint8_t> padded = slow.bytes();
  padded.resize(300, 0);
  const std::string bytes = IndicationBytes(padded, 500);
  ASSERT_GT(bytes.size() * 15, static_cast<size_t>(kPartialIndicationMs) + 1000);
  for (char byte : bytes) {
    ASSERT_TRUE(feed.Write(std::string(1, byte), kFeedWaitMs));
    usleep(15000);
  }
  EXPECT_TRUE(WaitPixel(500, 150, red)) << tavo.Stderr();
  EXPECT_EQ(tavo.Stderr().find("stream is lost"), std::string::npos) << tavo.Stderr();
  // The stream goes on.
  ASSERT_NO_FATAL_FAILURE(Feed(FilledRectDataUnit(0, 3, kYellow, 700, 100, 900, 200)));
  EXPECT_TRUE(WaitPixel(800, 150, yellow)) << tavo.Stderr();
  ASSERT_NO_FATAL_FAILURE(ClickQuit());
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
}

// A burst that the receiver finds whole in its socket when it goes on is
// taken with one receive, more units than one batch handles; those left in
// its buffer when a batch ends are announced by no socket.
TEST_F(SlowDaemon, ABurstOfManyBatchesIsDrawnToItsLastUnit) {
  ASSERT_NO_FATAL_FAILURE(Feed(FilledRectDataUnit(0, 1, kBlue, 100, 100, 300, 200)));
  ASSERT_TRUE(WaitPixel(200, 150, blue)) << tavo.Stderr();
  std::string burst;
  int number = 2;
  for (int i = 0; i < 600; ++i, ++number) {
    const int x = 40 + (i % 200) * 6, y = 300 + (i / 200) * 6;
    burst += IndicationBytes(FilledRectDataUnit(0, number, kBlue, x, y, x + 4, y + 4).bytes(),
                             static_cast<uint32_t>(number));
  }
  burst += IndicationBytes(FilledRectDataUnit(0, number, kYellow, 100, 600, 300, 700).bytes(),
                           static_cast<uint32_t>(number));
  ASSERT_LT(burst.size(), static_cast<size_t>(kKrtReadBuffer));
  ASSERT_EQ(kill(tavo.pid(), SIGSTOP), 0);
  const bool written = feed.Write(burst, kFeedWaitMs);
  usleep(300000);  // the daemon passes it on
  ASSERT_EQ(kill(tavo.pid(), SIGCONT), 0);
  ASSERT_TRUE(written);
  EXPECT_TRUE(WaitPixel(200, 650, yellow, 10000)) << "the last unit was not drawn\n"
                                                  << tavo.Stderr();
  EXPECT_TRUE(WaitPixel(42 + 199 * 6, 302 + 2 * 6, blue, 1000)) << tavo.Stderr();
  ASSERT_NO_FATAL_FAILURE(ClickQuit());
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
}

}  // namespace
