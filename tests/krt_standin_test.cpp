// The daemon stand-in on its own, driven by the transport client: greeting,
// client limit, close confirmation, its socket file, and its refusal to join
// a group outside a private network namespace (this test runs outside one).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "krt/KRT.h"
#include "tests/harness/Child.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/PrivateTmp.h"

namespace {

// Namespace-scope initialization calls EnterPrivateTmp once, before any test runs, so every test
// below, including the socket paths under /tmp, runs after it.
const bool kPrivateTmp = EnterPrivateTmp();

struct StandIn {
  bool Start(int p, std::vector<std::string> env = {}) {
    port = p;
    dir = MakeTempDir("standin");
    log = dir + "/krt.log";
    env.push_back("KRT_LOG=" + log);
    return daemon.Start({KrtStandIn(), "-p", std::to_string(port)}, dir, env) &&
           WaitForDaemonLog(log, "start ", 5000);
  }
  std::string path() const { return "/tmp/krt_" + std::to_string(port); }

  int port = 0;
  std::string dir, log;
  ChildProcess daemon;
};

TEST(KrtStandIn, ServesUpToItsLimitAndConfirmsClose) {
  StandIn s;
  // A limit of one client makes the second Open below fail.
  ASSERT_TRUE(s.Start(6300, {"KRT_MAX_CLIENTS=1"}));
  struct stat info;
  ASSERT_EQ(stat(s.path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  // No group or other permission bits may be set on the socket.
  EXPECT_EQ(info.st_mode & 077, 0u) << "only its user may connect";

  KRT krt;
  int sock = krt.Open(6300);
  ASSERT_GE(sock, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(krt.Open(6300), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KRT::Open() : 'too many clients' could not connect\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(krt.JoinGroup(sock, "224.2.2.2", 6543, 15, 128000, 'A', 1, 1, 0), 1);
  EXPECT_EQ(krt.Close(sock), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the confirmation was 15";
  ASSERT_TRUE(WaitForDaemonLog(s.log, "close", 5000));
  std::vector<std::string> lines = DaemonLogLines(s.log);
  const std::vector<std::string> expected = {
      "connect", "refuse", "logon 224.2.2.2 6543 15 A 1 1 0 128000", "not joined", "leave",
      "close"};
  // The first log line, the start line, is skipped. The rest must match exactly and in order: the
  // refused second Open comes before the logon.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);

  // SIGINT must give exit status 0, remove the socket file and leave a "signal 2" line already
  // written by the time Wait returns.
  kill(s.daemon.pid(), SIGINT);
  EXPECT_EQ(s.daemon.Wait(5000), 0);
  EXPECT_NE(access(s.path().c_str(), F_OK), 0) << "the socket file is removed";
  EXPECT_TRUE(WaitForDaemonLog(s.log, "signal 2", 0));
}

TEST(KrtStandIn, GreetsAsTheEnvironmentSays) {
  StandIn s;
  // This greeting makes the client fail Open with 'bad operation mode'.
  ASSERT_TRUE(s.Start(6310, {"KRT_GREETING=7"}));
  KRT krt;
  testing::internal::CaptureStderr();
  EXPECT_EQ(krt.Open(6310), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KRT::Open() : 'bad operation mode' could not connect\n");
  // SIGTERM takes the same clean path: status 0 and the socket file removed.
  kill(s.daemon.pid(), SIGTERM);
  EXPECT_EQ(s.daemon.Wait(5000), 0);
  EXPECT_NE(access(s.path().c_str(), F_OK), 0);
}

// Each fault that SIGUSR1 injects reaches a connected client as its
// documentation says.
TEST(KrtStandIn, InjectsTheFaultItIsToldOf) {
  const struct {
    const char* kind;
    // True cases must end with the stream lost. False cases must leave a pending partial wait
    // instead.
    bool lost;  // at once, or only pending
    const char* err;
  } cases[] = {
      {"stall", false, ""},
      {"huge", false, "KRT::ServiceInd() : data size 1000000000 does not fit the receive buffer\n"},
      {"unknown", true,
       "KRT::ServiceInd() : (1094795585,1094795585,1094795585) cannot be a command: the stream "
       "is lost\n"},
      {"garbage", true, " cannot be a command: the stream is lost\n"},
      {"close", true, "KRT::ServiceInd() : could not read krt socket: Connection reset by peer\n"},
  };
  // Incremented before use, so the cases get ports 6321 to 6325, apart from each other and from
  // the other tests.
  int port = 6320;
  for (const auto& c : cases) {
    StandIn s;
    ASSERT_TRUE(s.Start(++port, {std::string("KRT_FAULT=") + c.kind}));
    KRT krt;
    int sock = krt.Open(port);
    ASSERT_GE(sock, 0);
    // The fault is injected only after the connection is logged, so it reaches a connected client.
    ASSERT_TRUE(WaitForDaemonLog(s.log, "connect", 5000));
    ASSERT_TRUE(InjectDaemonFault(s.log)) << c.kind;
    EXPECT_TRUE(WaitForDaemonLog(s.log, std::string("fault ") + c.kind, 0)) << ReadFile(s.log);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Polls every 50 ms, at most 20 times (about one second), stopping early once the stream is
    // lost.
    for (int waited = 0; waited < 1000 && !krt.StreamLost(sock); waited += 50) {
      krt.ServiceInd(sock);
      usleep(50000);
    }
    testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(krt.StreamLost(sock), c.lost) << c.kind;
    // A partial wait time of zero or more is expected exactly when the stream is not lost.
    EXPECT_NE(krt.PartialWaitLeftMs(sock) >= 0, c.lost) << c.kind;
    const std::string tail = c.err;
    // Stderr only has to end with the expected text, so the empty text for "stall" accepts any
    // output.
    EXPECT_TRUE(err.size() >= tail.size() && err.compare(err.size() - tail.size(), tail.size(),
                                                         tail) == 0)
        << c.kind << ": " << err;
    krt.Abandon(sock);
    kill(s.daemon.pid(), SIGTERM);
    EXPECT_EQ(s.daemon.Wait(5000), 0);
  }
}

}  // namespace
