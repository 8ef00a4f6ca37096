// Quit while a sender floods the receiver: the click is served between
// batches of what arrives, and the program ends with status 0 well within
// the bound, however long the flood goes on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "tests/harness/LiveReceiver.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tools/wbsend/DataUnit.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

// From the click to the end of the program, with room for a loaded machine
// (the receiver itself takes well under half a second).
constexpr auto kQuitBound = std::chrono::milliseconds(2000);
// What the flood offers, and for how long at the most.
constexpr int kPerSecond = 100000;
constexpr auto kFloodLimit = std::chrono::seconds(20);

struct FloodCase {
  const char* what;
  const char* group;
  int port;
  bool pointer;  // telepointer datagrams, else data units through the daemon
};

// Sends until it goes out of scope, paced to kPerSecond.
class Flood {
 public:
  Flood(GroupSender& sender, bool pointer)
      : thread_([this, &sender, pointer] { Run(sender, pointer); }) {}
  ~Flood() {
    stop_ = true;
    thread_.join();
  }

 private:
  void Run(GroupSender& sender, bool pointer) {
    DataUnit datagram(44);
    datagram.Header(1, 0, 42, 0).Float(36, Fx(600)).Float(40, Fy(500));
    DataUnit box = FilledRectDataUnit(0, 1, 4, 600, 400, 640, 440);
    const auto start = std::chrono::steady_clock::now();
    long sent = 0;
    while (!stop_ && std::chrono::steady_clock::now() - start < kFloodLimit) {
      for (int i = 0; i < 100; ++i, ++sent) {
        if (pointer) {
          sender.SendPointer(datagram.bytes());
        } else {
          box.Header(3, static_cast<int>(sent % 50000) + 1, 2, 0);
          sender.SendUnit(box.bytes());
        }
      }
      std::this_thread::sleep_until(start + std::chrono::microseconds(sent * 1000000 / kPerSecond));
    }
  }

  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class QuitBound : public LiveReceiverTest, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(QuitBound, QuitEndsTheProgramWhileTheFloodGoesOn) {
  const FloodCase& c = GetParam();
  dir = MakeTavoDir("quitbound");
  ASSERT_NO_FATAL_FAILURE(Launch(c.group, c.port));
  Flood flood(sender, c.pointer);
  // The flood is under way: what it sends shows.
  ASSERT_TRUE(c.pointer ? WaitPointerPixels(600, 500, true) : WaitPixel(620, 420, blue, 10000))
      << "nothing of the flood was drawn; " << tavo.Stderr();
  const auto start = std::chrono::steady_clock::now();
  ASSERT_NO_FATAL_FAILURE(ClickQuit());
  int status = tavo.Wait(10000);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(status, 0) << tavo.Stderr();
  EXPECT_LT(took, kQuitBound) << "Quit took "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                              << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Floods, QuitBound,
    ::testing::Values(FloodCase{"telepointer", "224.15.1.1", 7910, true},
                      FloodCase{"units", "224.15.1.2", 7920, false}),
    [](const ::testing::TestParamInfo<FloodCase>& info) { return std::string(info.param.what); });

}  // namespace
