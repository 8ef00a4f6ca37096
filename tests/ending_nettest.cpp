// Every way the program ends does what Quit does, with a daemon stand-in
// that, like a real daemon, does not end with its starter: the group is
// left, the connection closed and the daemon stopped, so that no daemon
// and no socket file stay behind. And receivers started together each get
// a daemon of their own.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/XServer.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

const std::string kNoParentWatch = "KRT_NO_PARENT_WATCH=1";

// The daemon process is gone (or only a zombie waiting for init).
bool ProcessGone(int pid) {
  return ReadFile("/proc/" + std::to_string(pid) + "/cmdline").empty();
}

bool WaitGone(int pid, int timeout_ms) {
  for (int waited = 0;; waited += 10) {
    if (ProcessGone(pid)) return true;
    if (waited >= timeout_ms) return false;
    usleep(10000);
  }
}

std::string SocketFile(int port) { return "/tmp/krt_" + std::to_string(port); }

// What an ending left: the status, no daemon, no socket file, and the
// daemon was told to leave and close after it had joined.
void ExpectEndedLikeQuit(ChildProcess& tavo, const std::string& log, int status,
                         std::chrono::steady_clock::time_point asked) {
  EXPECT_EQ(tavo.Wait(5000), status) << tavo.Stderr();
  const auto took = std::chrono::steady_clock::now() - asked;
  EXPECT_LT(took, std::chrono::milliseconds(1500)) << "the ending took too long";
  int pid = 0, port = 0;
  ASSERT_TRUE(LoggedDaemonStart(log, &pid, &port));
  EXPECT_TRUE(WaitGone(pid, 1000)) << "the daemon still runs";
  EXPECT_NE(access(SocketFile(port).c_str(), F_OK), 0) << "its socket file stayed";
  const std::vector<std::string> lines = DaemonLogLines(log);
  const long joined = LineIndex(lines, "joined");
  const long leave = LineIndex(lines, "leave", joined);
  EXPECT_GE(joined, 0);
  EXPECT_GT(leave, joined) << "no leave after the join";
  EXPECT_GT(LineIndex(lines, "close", leave), leave) << "no close after the leave";
}

class Ending : public LiveReceiverTest {};

TEST_F(Ending, SignalsEndAsQuitDoesThenByTheSignal) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    dir = MakeTavoDir("signal");
    ASSERT_NO_FATAL_FAILURE(Launch("224.6.1.1", 7010, {kNoParentWatch}));
    const auto asked = std::chrono::steady_clock::now();
    kill(tavo.pid(), sig);
    ExpectEndedLikeQuit(tavo, log, 128 + sig, asked);
    StopLoggedDaemons(log);
    XCloseDisplay(display);
    display = nullptr;
  }
}

// Whether the window is mapped (and its parents are).
bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes;
  return window && XGetWindowAttributes(display, window, &attributes) &&
         attributes.map_state == IsViewable;
}

// A signal while a document of many pages is being read ends the program
// between two of its pages as Quit does, without waiting for the rest.
TEST_F(Ending, ASignalDuringALongReadEndsBetweenPages) {
  dir = MakeTavoDir("longread");
  std::string doc = "<DOC orient=bottomleft>\n";
  std::string page = "<PAGE backg=7 name=\"Page\">\n<LAYER>\n";
  for (int i = 0; i < 2000; ++i)
    page += "<FILLEDRECT x=10 y=1004 width=20 height=10 fcolor=1></FILLEDRECT>\n";
  page += "</LAYER>\n</PAGE>\n";
  // Long enough that the rest of the read would take over a second.
  for (int p = 0; p < 600; ++p) doc += page;
  WriteFile(dir + "/long.wb", doc + "</DOC>\n");
  ASSERT_NO_FATAL_FAILURE(Launch("224.6.1.5", 7050, {kNoParentWatch}));
  // The progress bar (100 x 20) shows while the pages are read.
  Window bar = FindChildOfSize(display, shell, 100, 20);
  ASSERT_NE(bar, 0u);
  Send(FileDataUnit(1, "long.wb"));
  bool shown = false;
  for (int waited = 0; waited < 10000 && !shown; waited += 5) {
    shown = Viewable(display, bar);
    if (!shown) usleep(5000);
  }
  ASSERT_TRUE(shown) << tavo.Stderr();
  const auto asked = std::chrono::steady_clock::now();
  kill(tavo.pid(), SIGTERM);
  ExpectEndedLikeQuit(tavo, log, 128 + SIGTERM, asked);
}

TEST_F(Ending, TheWindowManagersCloseEndsAsQuitDoesWithZero) {
  dir = MakeTavoDir("wmclose");
  ASSERT_NO_FATAL_FAILURE(Launch("224.6.1.2", 7020, {kNoParentWatch}));
  // What a window manager sends when its close is chosen.
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = shell;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(XSendEvent(display, shell, False, NoEventMask, &event));
  XFlush(display);
  ExpectEndedLikeQuit(tavo, log, 0, asked);
}

TEST_F(Ending, QuitIsTheModel) {
  dir = MakeTavoDir("quit");
  ASSERT_NO_FATAL_FAILURE(Launch("224.6.1.3", 7030, {kNoParentWatch}));
  const auto asked = std::chrono::steady_clock::now();
  ClickQuit();
  ExpectEndedLikeQuit(tavo, log, 0, asked);
}

// The receiver on an X server of its own, which then goes away.
TEST(LostServer, ALostXServerEndsAsQuitDoesWithOne) {
  XvfbServer own;
  ASSERT_TRUE(own.Start(1400, 1100));
  const std::string dir = MakeTavoDir("lostserver");
  const std::string log = dir + "/krt.log";
  ChildProcess tavo;
  ASSERT_TRUE(StartTavo(tavo, dir, {"224.6.1.4", "7040", "1"},
                        {"DISPLAY=" + own.name(), "KRT_LOG=" + log, kNoParentWatch}));
  ASSERT_TRUE(WaitForDaemonLog(log, "joined", 15000)) << tavo.Stderr();
  Display* display = XOpenDisplay(own.name().c_str());
  ASSERT_NE(display, nullptr);
  ASSERT_NE(FindWindowByTitle(display, "Vidozer 1.4"), 0u) << tavo.Stderr();
  XCloseDisplay(display);
  const auto asked = std::chrono::steady_clock::now();
  own.Stop();
  ExpectEndedLikeQuit(tavo, log, 1, asked);
  EXPECT_NE(tavo.Stderr().find("lost the connection to the X server " + own.name()),
            std::string::npos)
      << tavo.Stderr();
  StopLoggedDaemons(log);
}

// Two receivers started while their daemons are slow to make their
// sockets: each claims a port of its own, so that one's Quit takes nothing
// from the other.
TEST(TwoReceivers, StartedTogetherEachHaveTheirOwnDaemon) {
  Display* display = OpenTestDisplay();
  ASSERT_NE(display, nullptr);
  struct One {
    const char* group;
    int port;
    std::string dir, log;
    ChildProcess tavo;
  } ones[2] = {{"224.6.2.1", 7110, "", "", {}}, {"224.6.2.2", 7120, "", "", {}}};
  for (One& one : ones) {
    one.dir = MakeTavoDir("together");
    one.log = one.dir + "/krt.log";
    ASSERT_TRUE(StartTavo(one.tavo, one.dir, {one.group, std::to_string(one.port), "1"},
                          {"KRT_LOG=" + one.log, "KRT_LISTEN_DELAY_MS=700", kNoParentWatch}));
  }
  int pids[2], ports[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(WaitForDaemonLog(ones[i].log, "joined", 15000)) << ones[i].tavo.Stderr();
    ASSERT_TRUE(LoggedDaemonStart(ones[i].log, &pids[i], &ports[i]));
    // Only its own receiver logged on to each daemon.
    const std::vector<std::string> lines = DaemonLogLines(ones[i].log);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("logon", 0) == 0; }),
              1);
  }
  EXPECT_NE(ports[0], ports[1]);
  EXPECT_NE(pids[0], pids[1]);

  Window first = FindWindowByTitle(display, "Vidozer 1.4       224.6.2.1/7110");
  Window second = FindWindowByTitle(display, "Vidozer 1.4       224.6.2.2/7120");
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  // Side by side: a click on one's Quit must not land on the other.
  Xdotool({"windowmove", std::to_string(second), "800", "0"});
  ClickQuitButton(display, first);
  EXPECT_EQ(ones[0].tavo.Wait(5000), 0) << ones[0].tavo.Stderr();
  EXPECT_TRUE(WaitGone(pids[0], 1000));

  // The other still draws what its group sends.
  GroupSender sender;
  ASSERT_TRUE(sender.Open(ones[1].group, ones[1].port, 1)) << sender.error();
  ASSERT_TRUE(sender.SendUnit(FilledRectDataUnit(0, 1, 4, 100, 100, 160, 160).bytes()));
  Window area = DrawingArea(display, second);
  ASSERT_NE(area, 0u);
  EXPECT_TRUE(WaitPixelAt(display, area, 130, 130, RgbPixel(0, 0, 0xd4), 5000))
      << ones[1].tavo.Stderr();
  EXPECT_TRUE(ones[1].tavo.Running());
  EXPECT_EQ(ones[1].tavo.Stderr().find("Connection reset"), std::string::npos);
  ClickQuitButton(display, second);
  EXPECT_EQ(ones[1].tavo.Wait(5000), 0);
  for (One& one : ones) StopLoggedDaemons(one.log);
  XCloseDisplay(display);
}

// A daemon that some other program started at the claimed port before the
// receiver's own made its socket is not taken for it.
TEST(TwoReceivers, ADaemonTheReceiverDidNotStartIsRefused) {
  const std::string dir = MakeTavoDir("foreign");
  const std::string log = dir + "/krt.log", foreign_log = dir + "/foreign.log";
  const int port = 7300;
  ChildProcess tavo;
  ASSERT_TRUE(StartTavo(tavo, dir, {"224.6.3.1", "7310", "1", std::to_string(port)},
                        {"KRT_LOG=" + log, "KRT_LISTEN_DELAY_MS=3000", kNoParentWatch}));
  // Its daemon has been started (and is waiting before it makes its socket).
  const std::string children =
      "/proc/" + std::to_string(tavo.pid()) + "/task/" + std::to_string(tavo.pid()) + "/children";
  for (int waited = 0; ReadFile(children).empty() && waited < 10000; waited += 10) usleep(10000);
  ASSERT_FALSE(ReadFile(children).empty()) << tavo.Stderr();
  ChildProcess foreign;
  ASSERT_TRUE(foreign.Start({KrtStandIn(), "-p", std::to_string(port)}, dir,
                            {"KRT_LOG=" + foreign_log}));
  EXPECT_EQ(tavo.Wait(5000), 1) << tavo.Stderr();
  EXPECT_NE(tavo.Stderr().find("krt on port " + std::to_string(port) +
                               " is not the daemon this program started"),
            std::string::npos)
      << tavo.Stderr();
  EXPECT_EQ(LineIndex(DaemonLogLines(foreign_log), "logon"), -1);
  // Its own daemon was stopped while it waited.
  const std::vector<std::string> lines = DaemonLogLines(log);
  EXPECT_EQ(LineIndex(lines, "start"), -1);
  foreign.Kill();
}

}  // namespace
