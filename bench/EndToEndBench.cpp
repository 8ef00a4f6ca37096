// e2e_bench TAVO RAW_VIEWER KRT_DIR: from the datagram to the pixel. The
// receiver and two raw Xlib clients of the daemon (raw_krt_viewer: one that
// receives many indications at a time, one that reads each with two
// receives, --per-indication), each with its own daemon on its own group,
// get the same small rectangles through the test sender; a run ends when
// its marker rectangle shows in the window. Prints Markdown rows. Must run
// in a network namespace of its own (scripts/netns-run) on an X server of
// at least 1340 x 1100; the windows share the corner, each raised above the
// others for its own runs. A run in which the loopback lost a unit, or the
// marker, is run again: a lost marker would time a resend, and lost units
// less work.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "bench/PairedTiming.h"
#include "bench/UnitStream.h"
#include "krt/KRT.h"
#include "receiver/PaletteAllocation.h"
#include "tests/harness/Pixels.h"

namespace {

// Saturated runs queue their units at the daemon while the client is
// stopped; paced so that the daemon takes every datagram off its socket.
// As many as the grid and the daemon's queue for one client (8 MiB) hold,
// so that a run lasts long enough (about half a second at the raw client's
// rate) for a scheduling hiccup to be a small part of it.
constexpr int kSaturatedUnits = 72000;
constexpr double kQueueingRate = 100000;
// Latency runs: the units offered at a rate both clients keep up with.
constexpr int kOfferedUnits = 20000;
constexpr double kOfferedRate = 40000;
// Tries of a run before one that lost units is taken, scaled.
constexpr int kTries = 4;
// How often the marker is looked for: while a saturated run drains, rarely
// enough to leave the X server to the client (a fraction of a percent of
// the run); after the last offered unit, as fast as the round trips go,
// since the latency is a fraction of a millisecond.
constexpr useconds_t kDrainPollMicros = 1000;
constexpr useconds_t kLatencyPollMicros = 0;

pid_t Spawn(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::perror(argv[0]);
    _exit(127);
  }
  return pid;
}

// Seconds that the process has run on a processor, to the nanosecond.
double CpuSeconds(pid_t pid) {
  std::string path = "/proc/" + std::to_string(pid) + "/schedstat";
  FILE* stat = std::fopen(path.c_str(), "r");
  if (!stat) return 0;
  unsigned long long ns = 0;
  int read = std::fscanf(stat, "%llu", &ns);
  std::fclose(stat);
  return read == 1 ? static_cast<double>(ns) * 1e-9 : 0;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// One side of the pairs: a client that draws what its group gets.
struct Client {
  Client(const char* client_name, Display* x) : name(client_name), display(x) {}
  std::string name;
  Display* display;
  pid_t pid = -1;
  Window top = 0;   // raised for the client's runs
  Window area = 0;  // where it draws
  GroupSender sender;
  std::vector<int> colours;  // palette indices that differ from white and each other
  int runs = 0;
  int next_number = 1;
  // The processor time of each saturated run per unit drawn, in the order
  // of the runs: what the client spends on a unit, whatever the machine's
  // other work does to its wall-clock rate.
  std::vector<double> cpu_per_unit;

  int Colour() const { return colours[static_cast<size_t>(runs) % colours.size()]; }
  unsigned long ColourPixel() const { return PixelTable[Colour()]; }

  struct Marker {
    double seen;  // seconds when it showed, or 0
    bool resent;  // the first one was lost on the way
  };

  // Waits for the marker in the current colour, looking every poll
  // microseconds. A marker lost on the way is sent again.
  Marker WaitMarker(double timeout, useconds_t poll) {
    double start = Now(), resent = 0;
    unsigned long pixel = ColourPixel();
    for (;;) {
      if (PixelAt(display, area, kMarkerX + kMarkerSide / 2, kMarkerY + kMarkerSide / 2) ==
          pixel)
        return {Now(), resent > 0};
      double now = Now();
      if (now - start > timeout) return {0, resent > 0};
      if (now - std::max(start, resent) > 2) {
        std::fprintf(stderr, "%s: marker not drawn yet, sent again\n", name.c_str());
        sender.SendUnit(MarkerUnit(next_number++, Colour()));
        resent = now;
      }
      if (poll) usleep(poll);
    }
  }

  // Above the other client, so that what it draws can be read back; the
  // copy that its exposure asks for is done before any timing.
  void Raise() {
    XRaiseWindow(display, top);
    XSync(display, False);
    usleep(300000);
  }

  bool Ready() {
    Raise();
    // The receiver's page shown whole once, as in a session after its first
    // change, so that its runs index what they draw; raw clients ignore it.
    sender.SendUnit(ShowPageUnit(0));
    sender.SendUnit(MarkerUnit(next_number++, Colour()));
    bool ready = WaitMarker(60, kDrainPollMicros).seen > 0;
    runs++;
    return ready;
  }

  int CountDrawn(const GridArea& grid, int count) {
    int width = grid.columns * grid.cell, height = grid.rows * grid.cell;
    XImage* image = XGetImage(display, area, grid.x, grid.y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return 0;
    unsigned long pixel = ColourPixel();
    int drawn = 0;
    for (int i = 0; i < count; ++i)
      if (XGetPixel(image, grid.CellX(i) - grid.x + grid.size / 2,
                    grid.CellY(i) - grid.y + grid.size / 2) == pixel)
        drawn++;
    XDestroyImage(image);
    return drawn;
  }

  struct Result {
    double seconds;  // first unit sent to marker seen, for all units
    double latency;  // last unit sent to marker seen
  };

  // count units at the rate, run again while the loopback loses some (the
  // last try's seconds scaled to count). Saturated, the client is stopped
  // (SIGSTOP) while the daemon queues them all, and the time runs from
  // when it goes on: its own drain rate.
  Result Run(int count, double rate, bool saturated) {
    for (int attempt = 1;; ++attempt) {
      bool whole = true;
      Result result = RunOnce(count, rate, saturated, &whole);
      if (whole || attempt == kTries) return result;
      std::fprintf(stderr, "%s: run again\n", name.c_str());
    }
  }

  Result RunOnce(int count, double rate, bool saturated, bool* whole) {
    Raise();
    GridArea grid;
    auto units = GridUnits(grid, count, next_number, Colour());
    next_number += count + 1;
    if (saturated) kill(pid, SIGSTOP);
    double start = Now(), cpu = 0;
    double sent = SendPaced(sender, units, rate);
    if (saturated) {
      usleep(100000);  // the daemon's last reads
      cpu = CpuSeconds(pid);
      start = sent = Now();
      kill(pid, SIGCONT);
    }
    Marker marker = WaitMarker(120, saturated ? kDrainPollMicros : kLatencyPollMicros);
    if (saturated) cpu = CpuSeconds(pid) - cpu;
    int drawn = CountDrawn(grid, count);
    if (drawn < count)
      std::fprintf(stderr, "%s: %d of %d units drawn\n", name.c_str(), drawn, count);
    runs++;
    *whole = drawn == count && !marker.resent;
    if (marker.seen == 0 || drawn == 0) return {1e9, 1e9};
    Result result{(marker.seen - start) * count / drawn, marker.seen - sent};
    if (saturated && *whole) cpu_per_unit.push_back(cpu / drawn);
    std::fprintf(stderr, "%s: %s run of %d units: %.4f s, the last %.2f ms after sent\n",
                 name.c_str(), saturated ? "saturated" : "offered", count, result.seconds,
                 result.latency * 1000);
    return result;
  }
};

std::vector<int> DistinctColours(Display* display) {
  std::vector<int> colours;
  unsigned long white = WhitePixel(display, DefaultScreen(display));
  for (int i = 0; i < kPaletteSize && colours.size() < 4; ++i) {
    bool distinct = PixelTable[i] != white;
    for (int c : colours) distinct = distinct && PixelTable[c] != PixelTable[i];
    if (distinct) colours.push_back(i);
  }
  return colours;
}

// A daemon port whose socket file does not exist yet.
int FreeDaemonPort(int from) {
  while (KRT::ServiceAvailable(from)) from++;
  return from;
}

void PrintRow(const char* what, const char* a, const char* b, const std::string& ma,
              const std::string& mb, double ratio, double spread, const char* goal) {
  std::printf("| %s | %s | %s | %s | %s | %.2f | %.0f%% | %s |\n", what, a, b, ma.c_str(),
              mb.c_str(), ratio, spread * 100, goal);
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: e2e_bench TAVO RAW_VIEWER KRT_DIR\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "e2e_bench: no X server (set DISPLAY)\n");
    return 1;
  }
  AllocatePalette(display, DefaultColormap(display, DefaultScreen(display)));
  std::string path = std::string(argv[3]) + ":" + (getenv("PATH") ? getenv("PATH") : "");
  setenv("PATH", path.c_str(), 1);

  const char* tavo_group = "224.7.7.1";
  const char* bulk_group = "224.7.7.2";
  const char* single_group = "224.7.7.3";
  int tavo_port = 7300, bulk_port = 7400, single_port = 7500;
  int tavo_krt = FreeDaemonPort(47100);
  int bulk_krt = FreeDaemonPort(tavo_krt + 1);
  int single_krt = FreeDaemonPort(bulk_krt + 1);
  pid_t tavo = Spawn({argv[1], tavo_group, std::to_string(tavo_port), "1",
                      std::to_string(tavo_krt)});
  pid_t bulk = Spawn({argv[2], bulk_group, std::to_string(bulk_port), std::to_string(bulk_krt)});
  pid_t single = Spawn({argv[2], "--per-indication", single_group, std::to_string(single_port),
                        std::to_string(single_krt)});

  Client receiver("receiver", display);
  Client in_bulk("raw client, in bulk", display);
  Client per_indication("raw client, per indication", display);
  int status = 1;
  do {
    Window shell = FindWindowByTitle(display, "Vidozer 1.4", 30000);
    Window bulk_window = FindWindowByTitle(display, "raw krt viewer, in bulk", 30000);
    Window single_window = FindWindowByTitle(display, "raw krt viewer, per indication", 30000);
    if (!shell || !bulk_window || !single_window) {
      std::fprintf(stderr, "e2e_bench: a window did not appear\n");
      break;
    }
    // All in the corner of the screen the tests use; each run raises its own.
    XMoveResizeWindow(display, shell, 0, 0, 1340, 1100);
    XMoveWindow(display, bulk_window, 0, 0);
    XMoveWindow(display, single_window, 0, 0);
    XSync(display, False);
    usleep(500000);
    receiver.pid = tavo;
    in_bulk.pid = bulk;
    per_indication.pid = single;
    receiver.top = shell;
    in_bulk.top = bulk_window;
    per_indication.top = single_window;
    receiver.area = FindChildOfSize(display, shell, 1280, 1024);
    in_bulk.area = bulk_window;
    per_indication.area = single_window;
    if (!receiver.area) {
      std::fprintf(stderr, "e2e_bench: no drawing area\n");
      break;
    }
    receiver.colours = in_bulk.colours = per_indication.colours = DistinctColours(display);
    if (!receiver.sender.Open(tavo_group, tavo_port, 1) ||
        !in_bulk.sender.Open(bulk_group, bulk_port, 1) ||
        !per_indication.sender.Open(single_group, single_port, 1)) {
      std::fprintf(stderr, "e2e_bench: %s%s%s\n", receiver.sender.error().c_str(),
                   in_bulk.sender.error().c_str(), per_indication.sender.error().c_str());
      break;
    }
    if (!receiver.Ready() || !in_bulk.Ready() || !per_indication.Ready()) {
      std::fprintf(stderr, "e2e_bench: a client draws nothing\n");
      break;
    }

    auto drain = [](Client& client) {
      return client.Run(kSaturatedUnits, kQueueingRate, true).seconds;
    };
    auto latency = [](Client& client) {
      return client.Run(kOfferedUnits, kOfferedRate, false).latency;
    };
    PairedFigures against_single =
        TimePairs([&] { return drain(receiver); }, [&] { return drain(per_indication); });
    receiver.cpu_per_unit.clear();
    PairedFigures against_bulk =
        TimePairs([&] { return drain(receiver); }, [&] { return drain(in_bulk); });
    // Runs that were taken again leave fewer figures; the pairs then only
    // roughly line up.
    const bool cpu_known = !receiver.cpu_per_unit.empty() && !in_bulk.cpu_per_unit.empty();
    PairedFigures cpu = cpu_known ? FiguresOf(receiver.cpu_per_unit, in_bulk.cpu_per_unit)
                                  : PairedFigures{0, 0, 0};
    PairedFigures offered =
        TimePairs([&] { return latency(receiver); }, [&] { return latency(in_bulk); });
    std::fprintf(stderr,
                 "saturated: %.3g s vs %.3g s per indication, %.3g s vs %.3g s in bulk; "
                 "latency at 40,000/s: %.3g s vs %.3g s\n",
                 against_single.a, against_single.b, against_bulk.a, against_bulk.b, offered.a,
                 offered.b);
    std::printf("| what | A | B | median A | median B | ratio A/B | spread | goal |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    PrintRow("end to end, small rectangles, saturated: units drawn per second vs a raw Xlib "
             "client of the same daemon that reads each indication with two receives",
             "the receiver", "raw client, per indication",
             Format("%.0f/s", kSaturatedUnits / against_single.a),
             Format("%.0f/s", kSaturatedUnits / against_single.b),
             against_single.b / against_single.a, against_single.spread, ">= 0.95");
    PrintRow("the same vs a raw Xlib client that receives many indications at a time",
             "the receiver", "raw client, in bulk",
             Format("%.0f/s", kSaturatedUnits / against_bulk.a),
             Format("%.0f/s", kSaturatedUnits / against_bulk.b), against_bulk.b / against_bulk.a,
             against_bulk.spread, ">= 0.9");
    if (cpu_known)
      PrintRow("the same, processor time per unit while saturated (its own, not the daemon's "
               "or the X server's)",
               "the receiver", "raw client, in bulk", Format("%.3f us", cpu.a * 1e6),
               Format("%.3f us", cpu.b * 1e6), cpu.Ratio(), cpu.spread, "<= 1.1");
    PrintRow("end to end, latency of the last of 20,000 small rectangles offered at 40,000/s",
             "the receiver", "raw client, in bulk", Format("%.1f ms", offered.a * 1000),
             Format("%.1f ms", offered.b * 1000), offered.Ratio(), offered.spread,
             "keeps up wherever the raw client does");
    status = 0;
  } while (false);
  Stop(tavo);
  Stop(bulk);
  Stop(single);
  XCloseDisplay(display);
  return status;
}
