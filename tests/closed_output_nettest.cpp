// The receiver with standard output and error on pipes that nobody reads
// any more (a terminal closed, a pager quit): what it has to say is lost,
// but it goes on drawing, and Quit still ends it with status 0. Its daemon
// is the fed stand-in, so that the test can send what the real one would
// not: an opcode that no daemon knows.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/harness/Child.h"
#include "tests/harness/DaemonFeed.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/PrivateTmp.h"
#include "tools/krt/Daemon.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

constexpr int kFeedWaitMs = 20000;

// Whether the process ignores the signal, from its status in /proc.
bool Ignores(int pid, int sig) {
  std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
  size_t at = status.find("SigIgn:");
  if (at == std::string::npos) return false;
  unsigned long long mask = std::stoull(status.substr(at + 7), nullptr, 16);
  return (mask >> (sig - 1)) & 1;
}

// A window that is gone (the receiver died) must fail the check that reads
// it, not end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class ClosedOutput : public LiveReceiverTest {
 protected:
  void SetUp() override {
    XSetErrorHandler(IgnoreXError);
    dir = MakeTempDir("closedout");
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(symlink(FedDaemonProgram().c_str(), (dir + "/krt").c_str()), 0);
    WriteFile(dir + "/empty.wb", "");
    tavo.CloseOutputReaders();
    ASSERT_NO_FATAL_FAILURE(Launch("224.16.1.1", 7950));
    ASSERT_TRUE(LoggedDaemonStart(log, &daemon_pid, &daemon_port)) << ReadFile(log);
    ASSERT_TRUE(feed.Open(daemon_port)) << ReadFile(log);
  }

  void Feed(const std::vector<unsigned char>& unit) {
    ASSERT_TRUE(feed.WriteUnit(unit, kFeedWaitMs)) << "the receiver stopped reading its daemon";
  }

  DaemonFeed feed;
  int daemon_pid = 0, daemon_port = 0;
};

TEST_F(ClosedOutput, MessagesToNoReaderEndNothing) {
  // One line on standard error: the document holds nothing.
  ASSERT_NO_FATAL_FAILURE(Feed(FileDataUnit(1, "empty.wb").bytes()));
  // One line on standard output, one on standard error; its data is dropped.
  ASSERT_TRUE(feed.Write(CommandBytes(77, 5, 8) + std::string(8, 'x'), kFeedWaitMs));
  ASSERT_NO_FATAL_FAILURE(Feed(FilledRectDataUnit(0, 1, 4, 100, 100, 300, 200).bytes()));
  EXPECT_TRUE(WaitPixel(200, 150, blue, 10000)) << "a unit after the messages is not drawn";
  ASSERT_TRUE(tavo.Running()) << "ended with " << tavo.Wait(0);
  // What the receiver ignores, its daemon must not inherit.
  EXPECT_FALSE(Ignores(daemon_pid, SIGPIPE)) << "the daemon was started with SIGPIPE ignored";
  ASSERT_NO_FATAL_FAILURE(ClickQuit());
  EXPECT_EQ(tavo.Wait(10000), 0);
}

}  // namespace
