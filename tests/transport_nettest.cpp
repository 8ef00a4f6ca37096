// The real program with the daemon stand-in: starting the daemon on a free
// port, finding its program, logging on with the command line's values,
// losing the daemon, and quitting.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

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

// A search path without the daemon's program.
const char* kPlainPath = "PATH=/usr/bin:/bin";

// Counts every match of part in text, overlapping ones included, because each new search starts
// one character after the last match: "aaa" holds "aa" twice.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test opens its own display in SetUp. TearDown kills tavo, then stops the daemons listed in
// the log, then closes the display.
class Transport : public ::testing::Test {
 protected:
  void SetUp() override {
    display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    tavo.Kill();
    StopLoggedDaemons(log);
    XCloseDisplay(display);
  }

  // Starts tavo in a fresh directory (the stand-in linked in unless
  // with_krt is false), logging the daemon's events.
  void Launch(const std::vector<std::string>& args, std::vector<std::string> env = {},
              bool with_krt = true) {
    dir = MakeTavoDir("transport");
    if (!with_krt) unlink((dir + "/krt").c_str());
    log = dir + "/krt.log";
    env.push_back("KRT_LOG=" + log);
    ASSERT_TRUE(StartTavo(tavo, dir, args, env));
  }

  // The shell is found by its title, and 0 means it is not there, which Quit checks first.
  Window Shell() { return FindWindowByTitle(display, "Vidozer 1.4"); }

  void Quit() {
    Window shell = Shell();
    ASSERT_NE(shell, 0u) << tavo.Stderr();
    ASSERT_NO_FATAL_FAILURE(ClickQuitButton(display, shell));
  }

  // Answers the daemon prompt: the initial text is replaced by the answer.
  void AnswerPrompt(const std::string& answer) {
    // The daemon prompt is found by its title, and the wait allows up to 20000.
    Window prompt = FindWindowByTitle(display, "ERROR_popup", 20000);
    ASSERT_NE(prompt, 0u) << tavo.Stderr();
    std::string w = std::to_string(prompt);
    // The pointer is put over the prompt before keys are sent. End and four BackSpaces then delete
    // up to four characters from the end of the initial text.
    ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", w, "80", "60"}));
    ASSERT_TRUE(Xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace"}));
    // With an empty answer nothing is typed, so Return submits the cleared field.
    if (!answer.empty()) {
      ASSERT_TRUE(Xdotool({"type", "--delay", "20", answer}));
    }
    ASSERT_TRUE(Xdotool({"key", "Return"}));
  }

  Display* display = nullptr;
  ChildProcess tavo;
  std::string dir, log;
};

TEST_F(Transport, LogsOnWithTheCommandLineAndQuitLeavesClosesAndStops) {
  // The group, port and TTL come from the command line; 255 is the largest TTL.
  Launch({"224.5.6.7", "7400", "255"});
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  std::vector<std::string> lines = DaemonLogLines(log);
  EXPECT_GE(LineIndex(lines, "start "), 0);
  // The first log line is the daemon's start line. With no socket files present, it names port
  // 5000.
  EXPECT_NE(lines[0].find(" 5000"), std::string::npos) << lines[0];
  // The largest TTL arrives whole.
  EXPECT_GE(LineIndex(lines, "logon 224.5.6.7 7400 255 A 1 1 0 128000"), 0);

  // Units and datagrams reach the program (its dispatcher drops them).
  GroupSender sender;
  ASSERT_TRUE(sender.Open("224.5.6.7", 7400, 1)) << sender.error();
  // A 68-byte unit: the header, then four floats at offsets 36 to 48. The daemon's "forward 68"
  // line shows it went through whole.
  DataUnit unit(68);
  unit.Header(3, 1, 2, 1).Float(36, 0.1f).Float(40, 0.1f).Float(44, 0.2f).Float(48, 0.2f);
  ASSERT_TRUE(sender.SendUnit(unit.bytes()));
  DataUnit pointer(44);
  ASSERT_TRUE(sender.SendPointer(pointer.Header(3, 0, 42, 1).bytes()));
  ASSERT_TRUE(WaitForDaemonLog(log, "forward 68", 5000));

  ASSERT_NO_FATAL_FAILURE(Quit());
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
  ASSERT_TRUE(WaitForDaemonLog(log, "signal", 5000));
  lines = DaemonLogLines(log);
  // Each search starts from the index found before it, so the three lines must appear in this
  // order. Signal 2 is SIGINT.
  long leave = LineIndex(lines, "leave");
  long close = LineIndex(lines, "close", leave);
  long signal = LineIndex(lines, "signal 2", close);
  EXPECT_TRUE(leave >= 0 && close > leave && signal > close)
      << "leave, close, SIGINT in that order; log:\n" << ReadFile(log);
  // Searching on from the first leave must find no second one.
  EXPECT_EQ(LineIndex(lines, "leave", leave), -1) << "one leave only";
}

TEST_F(Transport, PortsWithSocketFilesAreSkipped) {
  // The socket files for ports 5000 and 5001 are made in the private /tmp. They push the daemon to
  // 5002, which the stderr message must report at its very start.
  WriteFile("/tmp/krt_5000", "");
  WriteFile("/tmp/krt_5001", "");
  Launch({});
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  EXPECT_TRUE(WaitForDaemonLog(log, "start ", 0));
  EXPECT_NE(DaemonLogLines(log)[0].find(" 5002"), std::string::npos) << ReadFile(log);
  EXPECT_TRUE(WaitForDaemonLog(log, "logon 224.2.2.2 6543 15 A", 0));
  EXPECT_EQ(tavo.Stderr().rfind("StartKRT() : switching krt port from 5000 5002", 0), 0u)
      << tavo.Stderr();
  ASSERT_NO_FATAL_FAILURE(Quit());
  EXPECT_EQ(tavo.Wait(10000), 0);
  // The files are removed, because the private /tmp outlives this test.
  unlink("/tmp/krt_5000");
  unlink("/tmp/krt_5001");
}

TEST_F(Transport, WithoutTheProgramTheEnteredDirectoryIsSearched) {
  Launch({"224.5.6.8", "7410", "1"}, {kPlainPath}, false);
  mkdir((dir + "/bin").c_str(), 0755);
  ASSERT_EQ(symlink(KrtStandIn().c_str(), (dir + "/bin/krt").c_str()), 0);
  // The answer is typed after the initial ".".
  ASSERT_NO_FATAL_FAILURE(AnswerPrompt("./bin"));
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  ASSERT_NO_FATAL_FAILURE(Quit());
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
}

TEST_F(Transport, AnEmptyAnswerEndsTheProgram) {
  Launch({"224.5.6.9", "7420", "1"}, {kPlainPath}, false);
  ASSERT_NO_FATAL_FAILURE(AnswerPrompt(""));
  // Giving up on the prompt ends tavo with status 1, after it fails to connect to the socket.
  EXPECT_EQ(tavo.Wait(15000), 1);
  EXPECT_NE(tavo.Stderr().find("KRT::Open() : could not connect to internal socket: No such file "
                               "or directory\n"),
            std::string::npos)
      << tavo.Stderr();
}

TEST_F(Transport, ALostDaemonIsReportedOnceAndQuitStillWorks) {
  Launch({"224.5.6.10", "7430", "1"});
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  StopLoggedDaemons(log);
  // The daemon is stopped under a running tavo. After the report appears, half a second more must
  // pass without a second report, and tavo must still be running.
  const std::string report = "KRT::ServiceInd() : could not read krt socket";
  ASSERT_TRUE(tavo.WaitForOutput(report, 5000, true)) << tavo.Stderr();
  usleep(500000);
  EXPECT_EQ(Count(tavo.Stderr(), report), 1u) << tavo.Stderr();
  EXPECT_TRUE(tavo.Running());
  ASSERT_NO_FATAL_FAILURE(Quit());
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
}

TEST_F(Transport, AMissingCloseConfirmationStillQuits) {
  // A fourth argument names the daemon's port.
  Launch({"224.5.6.11", "7440", "1", "5100"}, {"KRT_NO_CLOSE_CONF=1"});
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  EXPECT_NE(DaemonLogLines(log)[0].find(" 5100"), std::string::npos) << ReadFile(log);
  ASSERT_NO_FATAL_FAILURE(Quit());
  EXPECT_EQ(tavo.Wait(15000), 0) << tavo.Stderr();
  EXPECT_NE(tavo.Stderr().find("KRT::Close() : could not read krt socket: Connection timed out\n"),
            std::string::npos)
      << tavo.Stderr();
  EXPECT_TRUE(WaitForDaemonLog(log, "signal 2", 5000)) << ReadFile(log);
}

}  // namespace
