// Applications started and stopped by data units.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "base/AddressSanitizer.h"
#include "document/Application.h"
#include "document/ApplicationList.h"
#include "tests/harness/Child.h"
#include "tests/harness/HandlerDocument.h"
#include "tests/harness/HeapInUse.h"
#include "tests/harness/Units.h"

namespace {

MessageRecord StartUnit(const char* name, int number) {
  MessageRecord r = UnitOf(88, KIND_APPLICATION, number, 0, 0);
  r.PutString(MSG_CODE, 64, name);
  return r;
}

// Waits until the process is gone, reaped rather than left a zombie;
// false when it is still there after two seconds.
bool Reaped(pid_t pid) {
  for (int i = 0; i < 200; ++i) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    usleep(10000);
  }
  return false;
}

class ApplicationUnits : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    dir_ = MakeTempDir("applications");
    ASSERT_EQ(getcwd(cwd_, sizeof cwd_), cwd_);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    WriteFile("app", "#!/bin/sh\nexec sleep 30\n");
    chmod("app", 0755);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(cwd_), 0);
    HandlerTest::TearDown();
  }
  std::string dir_;
  char cwd_[4096];
};

TEST_F(ApplicationUnits, SameNumberTwiceThenOneRemoval) {
  SendUnit(StartUnit("app", 3));
  SendUnit(StartUnit("app", 3));
  ASSERT_NE(TheApplicationList, nullptr);
  ASSERT_EQ(TheApplicationList->count(), 2);
  Application* second = TheApplicationList->at(1);
  const pid_t first_pid = TheApplicationList->at(0)->pid, second_pid = second->pid;
  ASSERT_GT(first_pid, 1);
  ASSERT_GT(second_pid, 1);
  SendUnit(UnitOf(36, KIND_REMOVE, 9, 2, 0));  // no such number
  EXPECT_EQ(TheApplicationList->count(), 2);
  SendUnit(UnitOf(36, KIND_REMOVE, 3, 2, 0));
  EXPECT_EQ(TheApplicationList->count(), 1);
  EXPECT_EQ(TheApplicationList->at(0), second);
  EXPECT_TRUE(Reaped(first_pid));
  EXPECT_EQ(kill(second_pid, 0), 0) << "the second one runs on";
  SendUnit(UnitOf(36, KIND_REMOVE, 3, 2, 0));
  EXPECT_TRUE(Reaped(second_pid));
  EXPECT_EQ(TheApplicationList->count(), 0);
}

// A removed application's record goes once its program has ended (here at
// once: the names are refused, so nothing runs).
TEST_F(ApplicationUnits, RemovedApplicationsKeepNothing) {
  auto start_and_remove = [](int times) {
    for (int i = 0; i < times; ++i) {
      SendUnit(StartUnit("../refused", 5));
      SendUnit(UnitOf(36, KIND_REMOVE, 5, 2, 0));
    }
  };
  start_and_remove(100);
  const size_t before = HeapInUse();
  start_and_remove(2000);
  // A record and its names are well over 40 bytes each.
  EXPECT_LT(HeapInUse(), before + 2000 * 40 / 2);
}


// Run only by the next test, in a process of its own that leak checking
// ends: the application removed last, whose name was refused, is released
// by no later unit before the exit.
TEST_F(ApplicationUnits, DISABLED_ExitAfterARemoval) {
  // The units go in on a thread whose stack is gone by the exit: no stale
  // pointer there keeps the record reachable.
  std::thread([] {
    SendUnit(StartUnit("../refused", 7));
    SendUnit(UnitOf(36, KIND_REMOVE, 7, 2, 0));
  }).join();
  std::exit(TheApplicationList->count());
}

// What a removal keeps until a later unit releases it is still owned at
// exit, so the exit's leak check finds nothing of it.
TEST_F(ApplicationUnits, RemovedRecordsAreOwnedAtExit) {
#ifndef TAVO_ASAN
  GTEST_SKIP() << "needs LeakSanitizer";
#endif
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(length, 0);
  self[length] = '\0';
  ChildProcess child;
  ASSERT_TRUE(child.Start({self, "--gtest_also_run_disabled_tests",
                           "--gtest_filter=ApplicationUnits.DISABLED_ExitAfterARemoval"},
                          dir_, {"ASAN_OPTIONS=detect_leaks=1", "LSAN_OPTIONS=exitcode=23"}));
  EXPECT_EQ(child.Wait(30000), 0) << child.Stderr();
}

// The receiver ignores SIGPIPE; a program it starts must not inherit that.
TEST_F(ApplicationUnits, TheProgramGetsSigpipeBackAtItsDefault) {
  WriteFile("sigs", "#!/bin/sh\ngrep SigIgn /proc/$$/status > ignored.txt\n");
  chmod("sigs", 0755);
  void (*previous)(int) = signal(SIGPIPE, SIG_IGN);
  SendUnit(StartUnit("sigs", 6));
  pid_t pid = TheApplicationList->at(TheApplicationList->count() - 1)->pid;
  signal(SIGPIPE, previous);
  ASSERT_GT(pid, 1);
  ASSERT_TRUE(Reaped(pid));  // it ends by itself
  SendUnit(UnitOf(36, KIND_REMOVE, 6, 2, 0));
  std::string line = ReadFile("ignored.txt");
  ASSERT_EQ(line.compare(0, 7, "SigIgn:"), 0) << line;
  unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ((mask >> (SIGPIPE - 1)) & 1, 0u) << line;
}

TEST_F(ApplicationUnits, NamesOutsideTheDirectoryStartNothing) {
  for (const char* name : {"../app", "/bin/sh", "sub//app", ""}) {
    SendUnit(StartUnit(name, 4));
    Application* application = TheApplicationList->at(TheApplicationList->count() - 1);
    EXPECT_EQ(application->running, 0) << name;
    EXPECT_EQ(application->pid, 0) << name;
  }
}

}  // namespace
