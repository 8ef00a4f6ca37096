// Applications started and stopped by data units.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "document/Application.h"
#include "document/ApplicationList.h"
#include "tests/harness/Child.h"
#include "tests/harness/HandlerDocument.h"
#include "tests/harness/Units.h"

namespace {

MessageRecord StartUnit(const char* name, int number) {
  MessageRecord r = UnitOf(88, KIND_APPLICATION, number, 0, 0);
  r.PutString(MSG_CODE, 64, name);
  return r;
}

// Waits until the receiver's reaper has seen the child end; false when it
// still runs after two seconds.
bool Ends(const Application* application) {
  for (int i = 0; i < 200; ++i) {
    if (application->child.ended) return true;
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
  Application* first = TheApplicationList->at(0);
  Application* second = TheApplicationList->at(1);
  ASSERT_GT(first->pid, 1);
  ASSERT_GT(second->pid, 1);
  SendUnit(UnitOf(36, KIND_REMOVE, 9, 2, 0));  // no such number
  EXPECT_EQ(TheApplicationList->count(), 2);
  SendUnit(UnitOf(36, KIND_REMOVE, 3, 2, 0));
  EXPECT_EQ(TheApplicationList->count(), 1);
  EXPECT_EQ(TheApplicationList->at(0), second);
  EXPECT_TRUE(Ends(first));
  EXPECT_EQ(kill(second->pid, 0), 0) << "the second one runs on";
  SendUnit(UnitOf(36, KIND_REMOVE, 3, 2, 0));
  EXPECT_TRUE(Ends(second));
  EXPECT_EQ(TheApplicationList->count(), 0);
  delete first;
  delete second;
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
