// Finding the daemon's program on the search path, and starting and
// stopping it, with a stand-in program that reports how it was started.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "krt/KRT.h"
#include "receiver/DaemonControl.h"
#include "tests/harness/Child.h"
#include "tests/harness/PrivateTmp.h"

namespace {

const bool kPrivateTmp = EnterPrivateTmp();

void MakeProgram(const std::string& path, const std::string& text, mode_t mode = 0755) {
  WriteFile(path, text);
  chmod(path.c_str(), mode);
}

// Records its arguments and its signal state as it starts.
const char* kReporter =
    "#!/bin/sh\n"
    "echo \"$*\" > started.tmp\n"
    "grep -E '^(SigBlk|SigIgn):' /proc/self/status >> started.tmp\n"
    "mv started.tmp started\n";

bool WaitForFile(const std::string& path, int timeout_ms) {
  for (int waited = 0; access(path.c_str(), F_OK) != 0; waited += 20) {
    if (waited >= timeout_ms) return false;
    usleep(20000);
  }
  return true;
}

class DaemonSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    root = MakeTempDir("search");
    for (const char* d : {"/cwd", "/a", "/b"}) mkdir((root + d).c_str(), 0755);
    saved_path = std::getenv("PATH");
    ASSERT_EQ(chdir((root + "/cwd").c_str()), 0);
  }
  void TearDown() override { setenv("PATH", saved_path.c_str(), 1); }

  std::string root, saved_path;
};

TEST_F(DaemonSearch, EntriesAreTriedInOrderAndOnlyExecutableFilesCount) {
  std::string a = root + "/a", b = root + "/b";
  setenv("PATH", (a + "::" + b).c_str(), 1);
  AddToPath(".");
  EXPECT_EQ(std::string(std::getenv("PATH")), ".:" + a + "::" + b);
  EXPECT_EQ(FindInPath("krt"), "");

  MakeProgram(b + "/krt", "#!/bin/sh\n");
  EXPECT_EQ(FindInPath("krt"), b + "/krt") << "past the empty entry";
  MakeProgram(a + "/krt", "#!/bin/sh\n", 0644);
  EXPECT_EQ(FindInPath("krt"), b + "/krt") << "not executable";
  EXPECT_EQ(FindReadableInPath("krt"), a + "/krt");
  mkdir("krt", 0755);
  EXPECT_EQ(FindInPath("krt"), b + "/krt") << "a directory is no program";
  rmdir("krt");
  chmod((a + "/krt").c_str(), 0755);
  EXPECT_EQ(FindInPath("krt"), a + "/krt");
  MakeProgram("krt", "#!/bin/sh\n");
  EXPECT_EQ(FindInPath("krt"), "./krt");

  // Each entered directory goes in front of the ones before it.
  AddToPath(b.c_str());
  AddToPath(nullptr);
  EXPECT_EQ(FindInPath("krt"), b + "/krt");
}

TEST_F(DaemonSearch, ALongPathAndLongEntriesNeedNoFixedBuffer) {
  std::string deep = root + "/" + std::string(200, 'd');
  mkdir(deep.c_str(), 0755);
  MakeProgram(deep + "/krt", "#!/bin/sh\n");
  std::string path;
  for (int i = 0; i < 100; ++i) path += root + "/missing" + std::to_string(i) + ":";
  setenv("PATH", (path + deep).c_str(), 1);
  EXPECT_EQ(FindInPath("krt"), deep + "/krt");
}

TEST_F(DaemonSearch, StartSkipsTakenPortsAndGivesTheChildACleanSignalState) {
  MakeProgram("krt", kReporter);
  WriteFile("/tmp/krt_7000", "");
  WriteFile("/tmp/krt_7001", "");
  // What the receiver's own state must not pass on.
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  sigprocmask(SIG_BLOCK, &blocked, &old_mask);
  struct sigaction ignore = {}, old_action;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &old_action);

  int port = 7000;
  testing::internal::CaptureStderr();
  pid_t pid = StartKRT(&port);
  std::string err = testing::internal::GetCapturedStderr();
  sigaction(SIGINT, &old_action, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);

  EXPECT_EQ(err, "StartKRT() : switching krt port from 7000 7002");
  EXPECT_EQ(port, 7002);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(WaitForFile("started", 5000));
  EXPECT_EQ(ReadFile("started"),
            "-p 7002\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
  for (int waited = 0; !DaemonEnded(nullptr) && waited < 5000; waited += 20) usleep(20000);
  unlink("/tmp/krt_7000");
  unlink("/tmp/krt_7001");
}

TEST_F(DaemonSearch, AProgramThatCannotRunEndsTheChildWithAMessage) {
  MakeProgram("krt", "not a program\n");  // executable, but no format exec knows
  int port = 7010;
  testing::internal::CaptureStderr();
  pid_t pid = StartKRT(&port);
  ASSERT_GT(pid, 0);
  // Reaped as it ended, not left a zombie; and never signalled again.
  int status = -1;
  for (int waited = 0; !DaemonEnded(&status) && waited < 5000; waited += 20) usleep(20000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "call to krt failed\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << "no zombie is left to wait for";
  testing::internal::CaptureStderr();
  EXPECT_EQ(StopKRT(pid), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Runs StopKRT(0) and StopKRT(kNoDaemon) as the first process of a process
// id namespace of its own, next to a witness in its process group: were
// they sent, kill(0) and kill(-1) would reach only the witness. 0 when the
// witness lived, 1 when it was signalled, 77 when no namespace can be made.
int StopNothingInANamespace() {
  pid_t outer = fork();
  if (outer < 0) return 2;
  if (outer == 0) {
    if (unshare(CLONE_NEWPID) != 0) _exit(77);
    pid_t init = fork();
    if (init == 0) {
      setsid();
      pid_t witness = fork();
      if (witness == 0) {
        signal(SIGINT, SIG_DFL);
        for (;;) pause();
      }
      StopKRT(0);
      StopKRT(kNoDaemon);
      usleep(200000);
      int status;
      bool alive = waitpid(witness, &status, WNOHANG) == 0;
      kill(witness, SIGKILL);
      _exit(alive ? 0 : 1);
    }
    int status = 0;
    waitpid(init, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
  }
  int status = 0;
  waitpid(outer, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

TEST(StopKRT, SignalsTheDaemonAndNothingWhenThereIsNone) {
  int result = StopNothingInANamespace();
  if (result == 77) GTEST_SKIP() << "needs a process id namespace";
  EXPECT_EQ(result, 0) << "process 0 or -1 was signalled";

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    pause();
    _exit(0);
  }
  EXPECT_EQ(StopKRT(child), 0);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);

  testing::internal::CaptureStderr();
  EXPECT_EQ(StopKRT(child), -1) << "gone and reaped";
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "StopKRT() : could not stop krt\n");
}

}  // namespace
