// The installed program, started by its path from a directory without the
// daemon and with a PATH that lacks the install's bin/, finds the daemon
// installed beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/XServer.h"

namespace {

// This runs at namespace scope, before the test and before the X server starts.
const bool kPrivateTmp = EnterPrivateTmp();

std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  // readlink does not add a terminator, so its length n builds the string, and a failure gives an
  // empty one.
  const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
}

TEST(Installed, FindsTheDaemonBesideItself) {
  const char* prefix = std::getenv("TAVO_INSTALL_DIR");
  ASSERT_NE(prefix, nullptr) << "TAVO_INSTALL_DIR names the install_layout test's tree";
  const std::string bin = std::string(prefix) + "/bin";
  ASSERT_EQ(access((bin + "/tavo").c_str(), X_OK), 0);
  ASSERT_EQ(access((bin + "/krt").c_str(), X_OK), 0);
  Display* display = OpenTestDisplay();
  ASSERT_NE(display, nullptr);

  // This directory holds no krt, so the daemon can only be found beside the installed binary.
  const std::string dir = MakeTempDir("installed");  // no krt here
  const std::string log = dir + "/krt.log";
  ChildProcess tavo;
  ASSERT_TRUE(tavo.Start({bin + "/tavo", "224.6.4.1", "7410", "1"}, dir,
                         {"DISPLAY=" + TestDisplayName(), "PATH=/usr/bin:/bin", "KRT_LOG=" + log}));
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  int pid = 0, port = 0;
  ASSERT_TRUE(LoggedDaemonStart(log, &pid, &port));
  char real[PATH_MAX];
  ASSERT_NE(realpath((bin + "/krt").c_str(), real), nullptr);
  // The running daemon's executable must resolve to the installed krt, both sides followed through
  // links.
  EXPECT_EQ(Resolved("/proc/" + std::to_string(pid) + "/exe"), real);

  Window shell = FindWindowByTitle(display, "Vidozer 1.4");
  ASSERT_NE(shell, 0u);
  ClickQuitButton(display, shell);
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
  // The daemons named in the log are stopped before the test ends.
  StopLoggedDaemons(log);
  XCloseDisplay(display);
}

}  // namespace
