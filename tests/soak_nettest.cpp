// A soak of the live receiver built with AddressSanitizer and
// UndefinedBehaviorSanitizer, run with leak checking. Its daemon is the fed
// stand-in, so the test writes the daemon's stream itself: a seeded stream
// of valid and mutated units, units naming hostile files, an indication
// that stops half-way, garbage, a closed connection, a killed daemon; and
// it floods the telepointer port. Every run ends with the same checks: the
// receiver is alive and draws the rectangle sent last, its descriptors are
// back where they were after start-up, no child is left a zombie, Quit
// exits 0, and its standard error holds no sanitizer report.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "krt/Records.h"
#include "tests/harness/Child.h"
#include "tests/harness/DaemonFeed.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/ProcessCensus.h"
#include "tests/harness/SoakDirectory.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/XServer.h"
#include "tools/unitmix/IndicationBytes.h"
#include "tools/unitmix/SoakFiles.h"
#include "tools/unitmix/UnitMix.h"
#include "tools/wbsend/DataUnit.h"
#include "tools/wbsend/GroupSender.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

// The stream's seed; TAVO_SOAK_SEED gives another, for a soak of other
// units.
uint64_t SoakSeed() {
  const char* value = std::getenv("TAVO_SOAK_SEED");
  return value && *value ? std::strtoull(value, nullptr, 0) : 14;
}
const uint64_t kSeed = SoakSeed();
// A receiver that takes nothing of its stream for this long has stopped.
constexpr int kFeedWaitMs = 20000;
// The probe: a filled rectangle around this point of a page of its own.
constexpr int kProbeX = 640, kProbeY = 480, kProbePage = 40;

// Units of the seeded stream; TAVO_SOAK_UNITS changes it for a longer or
// a quicker run.
int StreamUnits(int fallback) {
  const char* value = std::getenv("TAVO_SOAK_UNITS");
  return value && *value ? std::atoi(value) : fallback;
}

struct ProbeColour {
  int index, red, green, blue;
};
// Each probe differs from the one before, so a frozen window cannot pass.
const ProbeColour kProbeColours[] = {
    {1, 255, 0, 0}, {2, 0, 255, 0}, {4, 0, 0, 0xd4}, {6, 0, 255, 255}};
const unsigned long kMagenta = RgbPixel(255, 0, 255);

UnitBytes GoTo(int page) { return DataUnit(36).Header(12, page, 21, 0).bytes(); }

UnitBytes FilledRect(int page, int number, int colour, int x1, int y1, int x2, int y2) {
  return FilledRectDataUnit(page, number, colour, x1, y1, x2, y2).bytes();
}

UnitBytes FileUnit(int kind, const char* name) { return FileDataUnit(kind, name).bytes(); }

UnitBytes ImageUnit(int page, int number, const char* name) {
  return ImageDataUnit(page, number, name, 100, 600, 300, 800).bytes();
}

UnitBytes TextRun(int page, int number) {
  DataUnit unit(140);
  unit.Header(3, number, 13, page).Float(36, Fx(900)).Float(40, Fy(700)).Word(52, number);
  return unit.String(64, 64, "Helvetica").Float(132, 18.0f).bytes();
}

UnitBytes Character(int page, int number, char c, int position) {
  return DataUnit(52).Header(13, number, 13, page).Byte(44, c).Word(48, position).bytes();
}

UnitBytes Formula(int page, int number, const char* source) {
  DataUnit unit(4124);
  unit.Header(3, number, 98, page).Float(36, Fx(900)).Float(40, Fy(800)).String(44, 4000, source);
  return unit.String(4048, 64, "Times-Roman").Float(4116, 24.0f).bytes();
}

UnitBytes PointerAt(int x, int y) {
  return DataUnit(44).Header(3, 0, 42, 0).Float(36, Fx(x)).Float(40, Fy(y)).bytes();
}

// 24 bytes that make no daemon command: an opcode it never sends and a
// size beyond any indication.
std::string GarbageHeader() {
  SeededRandom random(kSeed);
  std::string bytes;
  for (int i = 0; i < 24; ++i) bytes.push_back(static_cast<char>(random.Pick(256)));
  Command command;
  std::memcpy(&command, bytes.data(), sizeof command);
  command.opcode |= 0x40000000;
  command.size = 0x41414141;
  return std::string(reinterpret_cast<const char*>(&command), sizeof command);
}

// A window that is gone (the receiver died) must fail the check that reads
// it, not end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    XSetErrorHandler(IgnoreXError);
    display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
  }

  void TearDown() override {
    feed.Close();
    tavo.Kill();
    StopLoggedDaemons(log);
    if (display) XCloseDisplay(display);
  }

  // Starts the receiver in a soak directory, its daemon the fed stand-in,
  // and opens the daemon's feed and the telepointer port.
  void Launch(const char* group, int port) {
    soak = MakeSoakDirectory("soak");
    ASSERT_FALSE(soak.dir.empty()) << "the soak directory could not be made";
    log = soak.dir + "/krt.log";
    std::string leaks = TAVO_SOURCE_DIR "/tests/data/soak-leaks.supp";
    ASSERT_TRUE(
        StartTavo(tavo, soak.dir, {group, std::to_string(port), "1"},
                  {"KRT_LOG=" + log, "ASAN_OPTIONS=detect_leaks=1",
                   "LSAN_OPTIONS=suppressions=" + leaks + ":print_suppressions=0",
                   "UBSAN_OPTIONS=print_stacktrace=1"}));
    ASSERT_TRUE(WaitForDaemonLog(log, "joined", 30000)) << State();
    int daemon_port = 0;
    ASSERT_TRUE(LoggedDaemonStart(log, &daemon_pid, &daemon_port)) << ReadFile(log);
    ASSERT_TRUE(feed.Open(daemon_port)) << ReadFile(log);
    shell = FindWindowByTitle(display, "Vidozer 1.4", 20000);
    ASSERT_NE(shell, 0u) << State();
    // Large enough that the top of the page is on the screen.
    Xdotool({"windowsize", std::to_string(shell), "1340", "1100"});
    area = DrawingArea(display, shell);
    ASSERT_NE(area, 0u);
    ASSERT_TRUE(sender.Open(group, port, 1)) << sender.error();
  }

  // Whether it still runs, and the end of what it said.
  std::string State() {
    std::string err = tavo.Stderr();
    if (err.size() > 4000) err = "..." + err.substr(err.size() - 4000);
    return std::string(tavo.Running() ? "the receiver runs" : "the receiver has ended") +
           "; its standard error:\n" + err;
  }

  void Feed(const UnitBytes& unit) {
    ASSERT_TRUE(feed.WriteUnit(unit, kFeedWaitMs))
        << "the receiver stopped reading its daemon; " << State();
  }

  void FeedAll(const std::vector<UnitBytes>& units) {
    for (const UnitBytes& unit : units) ASSERT_NO_FATAL_FAILURE(Feed(unit));
  }

  bool WaitPixel(int x, int y, unsigned long pixel, int timeout_ms) {
    return WaitPixelAt(display, area, x, y, pixel, timeout_ms);
  }

  // Goes to the page and draws a filled rectangle of the next probe colour
  // there: the window shows it once everything fed before was handled.
  void Probe(int page = kProbePage, int timeout_ms = 20000) {
    const ProbeColour& c = kProbeColours[probes % 4];
    ASSERT_NO_FATAL_FAILURE(Feed(GoTo(page)));
    ASSERT_NO_FATAL_FAILURE(Feed(FilledRect(page, 50000 + probes++, c.index, kProbeX - 80,
                                            kProbeY - 80, kProbeX + 80, kProbeY + 80)));
    probe_pixel = RgbPixel(c.red, c.green, c.blue);
    ASSERT_TRUE(WaitPixel(kProbeX, kProbeY, probe_pixel, timeout_ms))
        << "the rectangle sent last is not drawn; " << State();
  }

  // The window is cleared around the probe by the test: the receiver must
  // paint it again from its page.
  void Repaints() {
    XClearArea(display, area, kProbeX - 20, kProbeY - 20, 40, 40, True);
    XFlush(display);
    ASSERT_TRUE(WaitPixel(kProbeX, kProbeY, probe_pixel, 10000))
        << "an expose of the window was not repainted; " << State();
  }

  // The telepointer out of the probes' way; datagrams may be lost, so
  // it is sent a few times.
  void ParkPointer() {
    for (int i = 0; i < 3; ++i) {
      sender.SendPointer(PointerAt(20, 1000));
      usleep(100000);
    }
  }

  // Loads the documents, images and fonts that the later units use, so
  // that what the libraries open once for good is open before the count.
  void WarmUp() {
    ASSERT_NO_FATAL_FAILURE(
        FeedAll({FileUnit(1, "small.wb"), ImageUnit(0, 60000, "ok.png"), TextRun(0, 60001),
                 Character(0, 60001, 'o', 0), Character(0, 60001, 'k', 1),
                 Formula(0, 60002, "\\frac{a}{b}"), FileUnit(1, "pages.wb")}));
    ParkPointer();
    ASSERT_NO_FATAL_FAILURE(Probe(kProbePage, 60000));
    start_descriptors = OpenDescriptors(tavo.pid());
    ASSERT_FALSE(start_descriptors.empty());
  }

  void Stream(uint64_t seed, int units) {
    UnitMix mix(seed, SoakFileNames());
    UnitMix pointers(seed + 1, SoakFileNames());
    for (int i = 0; i < units; ++i) {
      ASSERT_TRUE(feed.WriteUnit(mix.Next(), kFeedWaitMs))
          << "unit " << i << " of the stream was not taken; " << State();
      if (i % 200 != 199) continue;
      for (int k = 0; k < 40; ++k) sender.SendPointer(pointers.Pointer());
      ASSERT_TRUE(tavo.Running()) << "after unit " << i << " of the stream; " << State();
    }
    ParkPointer();
    ASSERT_NO_FATAL_FAILURE(Probe(kProbePage, 120000));
  }

  // Alive, no zombie child, and no more descriptors than after start-up.
  void ExpectHoldingsBack() {
    ASSERT_TRUE(tavo.Running()) << State();
    std::vector<pid_t> zombies;
    for (int waited = 0; waited < 3000; waited += 100) {
      zombies = ZombieChildren(tavo.pid());
      if (zombies.empty()) break;
      usleep(100000);
    }
    EXPECT_TRUE(zombies.empty()) << "a child is left a zombie, pid " << zombies[0]
                                 << (zombies[0] == daemon_pid ? " (the daemon)" : "");
    std::vector<std::string> now = OpenDescriptors(tavo.pid());
    EXPECT_LE(now.size(), start_descriptors.size())
        << "descriptors opened since start-up: " << NewDescriptors(start_descriptors, now);
  }

  void QuitCleanly() {
    ASSERT_NO_FATAL_FAILURE(ClickQuitButton(display, shell));
    int status = tavo.Wait(30000);
    EXPECT_EQ(status, 0) << "Quit did not end the receiver with 0; " << State();
    std::string report = SanitizerReport(tavo.Stderr());
    EXPECT_EQ(report, "");
    // The whole of it beside the test, for what the report leaves out.
    if (report.empty()) return;
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '-';
    WriteFile("soak-" + name + ".stderr", tavo.Stderr());
  }

  Display* display = nullptr;
  ChildProcess tavo;
  DaemonFeed feed;
  GroupSender sender;
  SoakDirectory soak;
  std::string log;
  Window shell = 0, area = 0;
  int daemon_pid = 0, probes = 0;
  unsigned long probe_pixel = 0;
  std::vector<std::string> start_descriptors;
};

struct HostileCase {
  const char* what;
  int probe_page;
  // A page point that what lies outside the directory would paint magenta;
  // x is -1 when there is none.
  int x, y;
  std::vector<UnitBytes> units;
};

TEST_F(Soak, HostileFilesStreamFloodStallAndGarbage) {
  ASSERT_NO_FATAL_FAILURE(Launch("224.9.14.1", 7700));
  {
    SCOPED_TRACE("start-up");
    ASSERT_NO_FATAL_FAILURE(WarmUp());
  }
  const HostileCase cases[] = {
      {"a FIFO named as document, pages and image", kProbePage, -1, 0,
       {FileUnit(1, "fifo.wb"), FileUnit(2, "fifo.wb"), ImageUnit(kProbePage, 61000, "fifo.png")}},
      {"a symlink out of the directory named as document", 0, 250, 200,
       {FileUnit(1, "small.wb"), FileUnit(1, "escape.wb"), FileUnit(2, "escape.wb")}},
      {"a symlink out of the directory named as image", 0, 200, 700,
       {GoTo(0), ImageUnit(0, 61001, "escape.png")}},
      {"a truncated image", kProbePage, -1, 0, {ImageUnit(kProbePage, 61002, "cut.png")}},
      {"a decompression bomb", kProbePage, -1, 0, {ImageUnit(kProbePage, 61003, "bomb.png")}},
      {"an image header of 100000 x 100000 pixels", kProbePage, -1, 0,
       {ImageUnit(kProbePage, 61004, "huge.png")}},
      {"a document of one 1-MiB text line", kProbePage, -1, 0, {FileUnit(1, "long.wb"), GoTo(0)}},
      {"an empty, a broken and a directory document", kProbePage, -1, 0,
       {FileUnit(1, "empty.wb"), FileUnit(1, "broken.wb"), FileUnit(2, "dir.wb")}},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(std::string("hostile file: ") + c.what);
    ASSERT_NO_FATAL_FAILURE(FeedAll(c.units));
    ASSERT_NO_FATAL_FAILURE(Probe(c.probe_page, 30000));
    if (c.x >= 0) {
      EXPECT_NE(PixelAt(display, area, c.x, c.y), kMagenta)
          << "a file outside the working directory was read; " << State();
    }
  }
  {
    SCOPED_TRACE("the seeded stream with telepointer datagrams");
    ASSERT_NO_FATAL_FAILURE(Stream(kSeed, StreamUnits(30000)));
  }
  {
    SCOPED_TRACE("a telepointer flood");
    UnitMix pointers(kSeed + 2, SoakFileNames());
    for (int i = 0; i < 20000; ++i) sender.SendPointer(pointers.Pointer());
    ParkPointer();
    ASSERT_NO_FATAL_FAILURE(Probe());
  }
  {
    SCOPED_TRACE("a stall in the middle of an indication");
    const ProbeColour& c = kProbeColours[probes % 4];
    std::string whole =
        IndicationBytes(FilledRect(kProbePage, 50000 + probes++, c.index, kProbeX - 80,
                                   kProbeY - 80, kProbeX + 80, kProbeY + 80),
                        1);
    ASSERT_TRUE(feed.Write(whole.substr(0, sizeof(Command) + 30), kFeedWaitMs)) << State();
    // Shorter than the client's wait for the rest of an indication: the
    // stream goes on once the rest has come.
    usleep(800000);
    ASSERT_NO_FATAL_FAILURE(Repaints());
    ASSERT_TRUE(feed.Write(whole.substr(sizeof(Command) + 30), kFeedWaitMs)) << State();
    probe_pixel = RgbPixel(c.red, c.green, c.blue);
    ASSERT_TRUE(WaitPixel(kProbeX, kProbeY, probe_pixel, 20000))
        << "the indication completed after the stall was not handled; " << State();
  }
  {
    SCOPED_TRACE("the rectangle sent last, and what the receiver holds");
    ASSERT_NO_FATAL_FAILURE(Probe());
    ExpectHoldingsBack();
  }
  {
    SCOPED_TRACE("a garbage header from the daemon");
    ASSERT_TRUE(feed.Write(GarbageHeader(), kFeedWaitMs)) << State();
    usleep(1000000);
    ASSERT_NO_FATAL_FAILURE(Repaints());
  }
  {
    SCOPED_TRACE("Quit");
    QuitCleanly();
  }
}

// The daemon's end of the connection goes away: the receiver keeps its
// window and quits cleanly without it.
class SoakDaemonLost : public Soak, public ::testing::WithParamInterface<const char*> {};

TEST_P(SoakDaemonLost, WindowAndQuitGoOn) {
  const bool killed = std::string(GetParam()) == "killed";
  ASSERT_NO_FATAL_FAILURE(Launch(killed ? "224.9.14.3" : "224.9.14.2", killed ? 7720 : 7710));
  {
    SCOPED_TRACE("start-up and a short stream");
    ASSERT_NO_FATAL_FAILURE(WarmUp());
    ASSERT_NO_FATAL_FAILURE(Stream(kSeed + 10, StreamUnits(30000) / 30));
    ASSERT_NO_FATAL_FAILURE(Probe());
  }
  {
    SCOPED_TRACE(killed ? "the daemon killed with SIGKILL" : "the daemon closes the connection");
    if (killed) {
      ASSERT_GT(daemon_pid, 1);
      ASSERT_EQ(kill(daemon_pid, SIGKILL), 0);
    } else {
      feed.Close();
      ASSERT_TRUE(WaitForDaemonLog(log, "client closed", 10000)) << ReadFile(log);
    }
    usleep(1000000);
    ASSERT_NO_FATAL_FAILURE(Repaints());
    ParkPointer();
    ASSERT_TRUE(WaitPixel(kProbeX, kProbeY, probe_pixel, 1000)) << State();
    ExpectHoldingsBack();
  }
  {
    SCOPED_TRACE("Quit");
    QuitCleanly();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SoakDaemonLost, ::testing::Values("closed", "killed"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
