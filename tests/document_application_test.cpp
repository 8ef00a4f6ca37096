// External applications: a tiny script started in a temporary working
// directory (its own process group, SIGINT at default, run as one file
// whatever its name holds), stopped by SIGINT to its group, reaped when it
// ends and never signalled after; names inside and outside the directory;
// a failed exec; the time window; the list; the element and the record.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "base/MessageRecord.h"
#include "document/Application.h"
#include "document/ApplicationList.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"

namespace {

// Records its pid in "started" and ends with status 3 on SIGINT.
const char kScript[] =
    "#!/bin/sh\n"
    "trap 'echo interrupted >> started; exit 3' INT\n"
    "echo $$ >> started\n"
    "while :; do sleep 0.05; done\n";

// Each test runs in a fresh directory of its own, as the receiver's
// working directory.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char buffer[4096];
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    saved_ = buffer;
    dir_ = MakeTempDir("app");
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    for (pid_t pid : children_) {
      kill(-pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    ASSERT_EQ(chdir(saved_.c_str()), 0);
  }
  void Script(const std::string& name, const std::string& text = kScript) {
    WriteFile(dir_ + "/" + name, text);
    chmod((dir_ + "/" + name).c_str(), 0755);
  }
  // Waits (bounded) until the file holds the text.
  bool WaitForText(const std::string& file, const std::string& text) {
    for (int i = 0; i < 400; ++i) {
      if (ReadFile(dir_ + "/" + file).find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }
  // The exit status of a started application's child (or 128 + signal),
  // as the receiver's reaper saw it; -1 when it was not reaped in time.
  int WaitExit(const Application& app) {
    for (int i = 0; i < 400; ++i) {
      if (app.child.ended) {
        children_.erase(std::remove(children_.begin(), children_.end(), app.pid),
                        children_.end());
        const int status = app.child.status;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }
  // The same for a child of the test's own, waited for directly.
  int WaitProbe(pid_t pid) {
    for (int i = 0; i < 400; ++i) {
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        children_.erase(std::remove(children_.begin(), children_.end(), pid), children_.end());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }
  void Started(const Application& app) { children_.push_back(app.pid); }

  std::string saved_, dir_;
  std::vector<pid_t> children_;
};

TEST_F(ApplicationTest, StartsOnceInItsOwnGroupAndStopsBySigintToTheGroup) {
  Script("demo");
  Application app(42, 50, "", "demo", 7);
  // An ignored SIGINT in the receiver must not reach the program.
  sighandler_t previous = signal(SIGINT, SIG_IGN);
  EXPECT_EQ(app.Start(), 42);
  signal(SIGINT, previous);
  Started(app);
  EXPECT_EQ(app.running, 1);
  ASSERT_GT(app.pid, 1);
  EXPECT_EQ(getpgid(app.pid), app.pid);
  ASSERT_TRUE(WaitForText("started", std::to_string(app.pid) + "\n"));

  EXPECT_EQ(app.Start(), -1);  // running already: no second process
  usleep(100000);
  EXPECT_EQ(ReadFile(dir_ + "/started"), std::to_string(app.pid) + "\n");

  pid_t pid = app.pid;
  app.Stop();
  EXPECT_EQ(app.running, 0);
  EXPECT_EQ(WaitExit(app), 3);
  EXPECT_EQ(ReadFile(dir_ + "/started"), std::to_string(pid) + "\ninterrupted\n");
}

TEST_F(ApplicationTest, NameWithBlanksIsOneFile) {
  Script("my prog");
  Script("my", "#!/bin/sh\necho wrong >> started\n");
  Application app(0, 0, "", "my prog", 1);
  EXPECT_EQ(app.Start(), 0);
  Started(app);
  ASSERT_TRUE(WaitForText("started", std::to_string(app.pid) + "\n"));
  EXPECT_EQ(ReadFile(dir_ + "/started").find("wrong"), std::string::npos);
  app.Stop();
  EXPECT_EQ(WaitExit(app), 3);
}

TEST_F(ApplicationTest, NamesInsideTheDirectoryRunAndOthersAreRefused) {
  mkdir((dir_ + "/tools").c_str(), 0755);
  mkdir((dir_ + "/tools/deep").c_str(), 0755);
  const std::string once = "#!/bin/sh\necho ran >> started\n";
  Script("tools/demo", once);
  Script("tools/deep/demo", once);
  Script("..demo", once);
  for (const char* name : {"", ".", "..", "../demo", "/bin/true", "tools/../tools/demo",
                           "tools//demo", "tools/", "/tools/demo", "tools/..", "tools/."}) {
    Application app(5, 6, "", name, 1);
    EXPECT_EQ(app.Start(), -1) << "'" << name << "'";
    EXPECT_EQ(app.running, 0) << "'" << name << "'";
    EXPECT_EQ(app.pid, 0) << "'" << name << "'";
  }
  EXPECT_FALSE(Application::AcceptableName(nullptr));
  usleep(100000);
  EXPECT_EQ(ReadFile(dir_ + "/started"), "");

  // A subdirectory of the working directory, as for documents.
  for (const char* name : {"tools/demo", "tools/deep/demo", "..demo", "./tools/demo"}) {
    Application app(5, 6, "", name, 1);
    EXPECT_EQ(app.Start(), 5) << name;
    Started(app);
    EXPECT_EQ(WaitExit(app), 0) << name;
  }
  EXPECT_EQ(ReadFile(dir_ + "/started"), "ran\nran\nran\nran\n");
}

// Once its child has been reaped, an application's process group may be
// gone and its id another program's: Stop must not signal it. A probe that
// joined the child's group before it ended reports a SIGINT sent to it.
int probeReport = -1;

TEST_F(ApplicationTest, StopAfterTheChildEndedSendsNoSignal) {
  // Runs until the file "go" exists.
  Script("brief", "#!/bin/sh\nwhile [ ! -e go ]; do sleep 0.02; done\n");
  Application app(0, 0, "", "brief", 1);
  ASSERT_EQ(app.Start(), 0);
  Started(app);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t group = app.pid;
  pid_t probe = fork();
  ASSERT_GE(probe, 0);
  if (probe == 0) {
    close(report[0]);
    probeReport = report[1];
    signal(SIGINT, [](int) {
      ssize_t ignored = write(probeReport, "I", 1);
      (void)ignored;
    });
    if (setpgid(0, group) != 0) _exit(2);
    ssize_t ignored = write(probeReport, "j", 1);
    (void)ignored;
    for (;;) pause();
  }
  children_.push_back(probe);
  close(report[1]);
  char byte = 0;
  ASSERT_EQ(read(report[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'j');

  WriteFile(dir_ + "/go", "");
  ASSERT_EQ(WaitExit(app), 0);
  EXPECT_EQ(app.running, 1);  // the end of the child changes nothing else
  app.Stop();
  EXPECT_EQ(app.running, 0);
  pollfd readable = {report[0], POLLIN, 0};
  EXPECT_EQ(poll(&readable, 1, 300), 0) << "the group was signalled";
  kill(probe, SIGKILL);
  WaitProbe(probe);
  close(report[0]);
}

TEST_F(ApplicationTest, FailedExecReportsOnStandardOutputOnceAndEndsWithZero) {
  // Output still buffered before the start must appear once, before the
  // child's message.
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  int file = open((dir_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  dup2(file, STDOUT_FILENO);
  close(file);
  std::fputs("pending", stdout);
  Application app(9, 9, "", "missing", 1);
  int started = app.Start();
  Started(app);
  int status = WaitExit(app);
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_EQ(started, 9);
  EXPECT_EQ(app.running, 1);  // the parent does not know
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(dir_ + "/out"), "pendingexec failed\n");
}

TEST_F(ApplicationTest, StopNeverSignalsTheCallersOwnGroup) {
  Application never(0, 0, "", "demo", 1);
  never.Stop();
  EXPECT_EQ(never.running, 0);

  // A pid of 0 would name the caller's own process group; checked in a
  // child that leads a group of its own so that nothing else can be hit.
  pid_t probe = fork();
  ASSERT_GE(probe, 0);
  if (probe == 0) {
    setpgid(0, 0);
    static volatile sig_atomic_t interrupted = 0;
    signal(SIGINT, [](int) { interrupted = 1; });
    Application app(0, 0, "", "demo", 1);
    app.running = 1;
    app.pid = 0;
    app.Stop();
    usleep(50000);
    _exit(interrupted || app.running ? 1 : 0);
  }
  children_.push_back(probe);
  EXPECT_EQ(WaitProbe(probe), 0);
}

TEST_F(ApplicationTest, UpdateStartsInsideTheWindowAndStopsOutside) {
  Script("demo");
  Application app(5000, 6000, "", "demo", 1);
  ApplicationList list;
  list.append(&app);
  EXPECT_EQ(list.Update(4000), &app);  // begin - 1000, inclusive
  Started(app);
  ASSERT_EQ(app.running, 1);
  pid_t pid = app.pid;
  ASSERT_TRUE(WaitForText("started", std::to_string(pid) + "\n"));
  EXPECT_EQ(list.Update(7000), &app);  // end + 1000: keeps its process
  EXPECT_EQ(app.pid, pid);
  EXPECT_EQ(list.Update(7001), nullptr);
  EXPECT_EQ(app.running, 0);
  EXPECT_EQ(WaitExit(app), 3);

  // Windows at the ends of the int range (refused names: no processes).
  Application low(INT_MIN + 10, INT_MIN + 20, "", "", 2);
  Application high(INT_MAX - 20, INT_MAX - 10, "", "", 3);
  ApplicationList edges;
  edges.append(&low);
  edges.append(&high);
  EXPECT_EQ(edges.Update(INT_MIN), &low);
  EXPECT_EQ(edges.Update(INT_MAX), &high);
  EXPECT_EQ(edges.Update(0), nullptr);
}

TEST_F(ApplicationTest, ListAppendsDeletesAndReportsMissingPositions) {
  Application a(0, 0, "", "a", 1), b(0, 0, "", "b", 2), c(0, 0, "", "c", 3);
  ApplicationList list;
  list.append(&a);
  EXPECT_EQ(list.Delete(0), &a);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.count(), 0);

  list.append(&a);
  list.append(&b);
  testing::internal::CaptureStderr();
  EXPECT_EQ(list.Delete(3), nullptr);
  EXPECT_EQ(list.Delete(-1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "ApplicationList::delete: pos 3 doesn't exist!\n"
            "ApplicationList::delete: pos -1 doesn't exist!\n");
  EXPECT_EQ(list.count(), 2);

  list.append(&c);
  EXPECT_EQ(list.Delete(1), &b);  // the middle: neighbours relinked both ways
  EXPECT_EQ(list.at(0), &a);
  EXPECT_EQ(list.at(1), &c);
  EXPECT_EQ(list.at(2), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.head->next->prev, list.head);
  EXPECT_EQ(list.Delete(0), &a);
  EXPECT_EQ(list.head->application, &c);
  EXPECT_EQ(list.head->prev, nullptr);
}

TEST_F(ApplicationTest, ElementRecordCopyAndType) {
  Application app(3, 4, "dir", "demo", 12);
  EXPECT_EQ(WrittenText([&](FILE* f) { app.Write(f); }), "<APP filename=demo begin=3 end=4></APP>\n");
  EXPECT_EQ(WrittenText([&](FILE* f) { app.WritePostScript(f); }), "");
  EXPECT_EQ(app.Clone(), &app);
  EXPECT_EQ(app.GetType(), 31);

  int length = 0;
  MessageRecord* record = app.Encode(99, &length);
  std::vector<unsigned char> expected = RecordWords(88, {{12, 31}, {20, 12}});
  std::copy_n("demo", 4, expected.begin() + 24);
  EXPECT_EQ(length, 88);
  EXPECT_EQ(record->bytes, expected);
  delete record;

  // A name too long for its field is cut, leaving its NUL inside.
  Application longName(0, 0, "", std::string(100, 'n').c_str(), 1);
  record = longName.Encode(0, &length);
  ASSERT_EQ(record->length(), 88u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record->bytes[24])), std::string(63, 'n'));
  delete record;
}

}  // namespace
