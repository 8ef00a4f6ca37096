// The real program with a daemon stand-in that goes wrong in the middle of
// a session: it stops inside an indication, or sends what cannot be a
// command. The window keeps drawing, the lost stream is reported once, and
// Quit still ends the program with status 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "krt/KRT.h"
#include "tests/harness/Child.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tools/wbsend/DataUnit.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

const char* kGroup = "224.14.1.1";
constexpr int kPort = 7810;
const char* kStalled =
    "KRT::ServiceInd() : the daemon stopped inside an indication: its stream is lost\n";

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class DaemonFault : public LiveReceiverTest {
 protected:
  // Starts the session with the fault that the daemon is to inject, and
  // shows a blue rectangle from before the fault.
  void Start(const std::string& fault) {
    dir = MakeTavoDir("fault");
    ASSERT_NO_FATAL_FAILURE(Launch(kGroup, kPort, {"KRT_FAULT=" + fault}));
    DataUnit box(68);
    box.Header(3, 1, 2, 0).Float(36, Fx(40)).Float(40, Fy(60)).Float(44, Fx(200));
    ASSERT_NO_FATAL_FAILURE(Send(box.Float(48, Fy(160)).Word(52, 4)));
    ASSERT_TRUE(WaitPixel(120, 110, blue)) << tavo.Stderr();
    ASSERT_TRUE(InjectDaemonFault(log)) << ReadFile(log);
  }

  // The telepointer and an expose are still served.
  void ExpectResponsive(int pointer_y) {
    Pointer(1, 42, 700, pointer_y);
    EXPECT_TRUE(WaitPointerPixels(700, pointer_y, true)) << tavo.Stderr();
    XClearArea(display, area, 0, 0, 300, 300, True);
    EXPECT_TRUE(WaitPixel(120, 110, blue)) << tavo.Stderr();
  }

  // Quit ends the program with 0 within the time, and the daemon gets SIGINT.
  void ExpectQuitWithin(int timeout_ms) {
    ASSERT_NO_FATAL_FAILURE(ClickQuit());
    EXPECT_EQ(tavo.Wait(timeout_ms), 0) << tavo.Stderr();
    EXPECT_TRUE(WaitForDaemonLog(log, "signal 2", 5000)) << ReadFile(log);
  }

  // The leave and close commands after the fault, as the daemon logged them.
  bool ExchangeAfterFault() {
    std::vector<std::string> lines = DaemonLogLines(log);
    long fault = LineIndex(lines, "fault ");
    return LineIndex(lines, "leave", fault) >= 0 || LineIndex(lines, "close", fault) >= 0;
  }
};

TEST_F(DaemonFault, AStallInsideAnIndicationLeavesTheWindowWorking) {
  ASSERT_NO_FATAL_FAILURE(Start("stall"));
  // While the indication waits for its rest.
  ExpectResponsive(400);
  // Once overdue, the stream is given up, and that is said once.
  ASSERT_TRUE(tavo.WaitForOutput(kStalled, kPartialIndicationMs + 5000, true)) << tavo.Stderr();
  ExpectResponsive(600);
  EXPECT_EQ(Count(tavo.Stderr(), kStalled), 1u) << tavo.Stderr();
  ASSERT_NO_FATAL_FAILURE(ExpectQuitWithin(3000));
  EXPECT_FALSE(ExchangeAfterFault()) << "no leave or close on a lost stream:\n" << ReadFile(log);
  EXPECT_EQ(tavo.Stderr().find("KRT::WriteKRT()"), std::string::npos) << tavo.Stderr();
}

TEST_F(DaemonFault, NoiseFromTheDaemonIsReportedOnceAndQuitStillWorks) {
  ASSERT_NO_FATAL_FAILURE(Start("garbage"));
  const std::string lost = "cannot be a command: the stream is lost\n";
  ASSERT_TRUE(tavo.WaitForOutput(lost, 5000, true)) << tavo.Stderr();
  ExpectResponsive(400);
  EXPECT_EQ(Count(tavo.Stderr(), "KRT::"), 1u) << tavo.Stderr();
  ASSERT_NO_FATAL_FAILURE(ExpectQuitWithin(3000));
  EXPECT_FALSE(ExchangeAfterFault()) << ReadFile(log);
}

// Quit before the stop is overdue: the rest of the indication, which may
// never come, is not waited for. The bound leaves room for a loaded
// machine; the receiver itself takes well under half a second.
TEST_F(DaemonFault, QuitDuringAStallEndsWithinTheBound) {
  ASSERT_NO_FATAL_FAILURE(Start("huge"));
  ASSERT_TRUE(tavo.WaitForOutput("data size 1000000000 does not fit", 5000, true))
      << tavo.Stderr();
  ExpectResponsive(400);
  ASSERT_NO_FATAL_FAILURE(ExpectQuitWithin(2000));
  EXPECT_EQ(tavo.Stderr().find(kStalled), std::string::npos)
      << "Quit waited until the indication was overdue:\n" << tavo.Stderr();
  EXPECT_NE(tavo.Stderr().find("KRT::Close() : an indication is incomplete"), std::string::npos)
      << tavo.Stderr();
  EXPECT_TRUE(ExchangeAfterFault()) << "the stream was not lost yet:\n" << ReadFile(log);
}

}  // namespace
