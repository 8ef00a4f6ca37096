// raw_krt_viewer [--per-indication] GROUP PORT KRTPORT: the reference
// client of the end-to-end benchmark. It starts its own daemon (krt from
// PATH) as the receiver does, logs on to the group and draws every
// filled-rectangle creation unit with plain Xlib into its window and a
// backing pixmap: the least work a client of the daemon can do for what the
// receiver shows. It reads the daemon through the transport client, which
// receives many indications at a time; with --per-indication it reads each
// indication with two receives of its own, its command and then its data,
// as the receiver's client once did.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Palette.h"
#include "krt/KRT.h"
#include "receiver/PaletteAllocation.h"
#include "receiver/UnitValues.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
// As the receiver: a batch ends when the socket would block or at this size.
constexpr int kBatch = 256;

uint32_t Word(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
float Float(const unsigned char* p) {
  uint32_t bits = Word(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

pid_t StartDaemon(int port) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string text = std::to_string(port);
    execlp("krt", "krt", "-p", text.c_str(), static_cast<char*>(nullptr));
    std::perror("raw_krt_viewer: krt");
    _exit(127);
  }
  return pid;
}

struct Viewer {
  Display* display;
  Window window;
  Pixmap pixmap;
  GC gc;

  // A filled rectangle (object kind 3, code 2); every other unit is ignored.
  void Draw(const unsigned char* unit, int length) {
    if (length < 68 || Word(unit + 12) != 3 || Word(unit + 24) != 2) return;
    int x1 = FractionX(Float(unit + 36)), y1 = FractionY(Float(unit + 40));
    int x2 = FractionX(Float(unit + 44)), y2 = FractionY(Float(unit + 48));
    int x = x1 < x2 ? x1 : x2, y = y1 < y2 ? y1 : y2;
    unsigned w = static_cast<unsigned>(std::abs(x2 - x1));
    unsigned h = static_cast<unsigned>(std::abs(y2 - y1));
    XSetForeground(display, gc, PalettePixel(static_cast<int>(Word(unit + 64))));
    XFillRectangle(display, pixmap, gc, x, y, w, h);
    XFillRectangle(display, window, gc, x, y, w, h);
  }
};

// Reads a connection one indication at a time: the command with one
// receive, its data with another, without waiting (a piece that has not
// come yet is kept for the next call).
struct PerIndicationReader {
  explicit PerIndicationReader(int s) : sock(s) {}
  int sock;
  Command command{};
  int commandBytes = 0, dataBytes = 0;
  char data[kKrtMaxData];
  bool lost = false;

  // The length of the next data unit (in data), 0 for another indication,
  // or -1 when nothing whole is there.
  int Next() {
    for (;;) {
      const bool in_command = commandBytes < static_cast<int>(sizeof command);
      char* at = in_command ? reinterpret_cast<char*>(&command) + commandBytes : data + dataBytes;
      size_t want = in_command ? sizeof command - static_cast<size_t>(commandBytes)
                               : static_cast<size_t>(command.size - dataBytes);
      ssize_t got = want ? recv(sock, at, want, MSG_DONTWAIT) : 0;
      if (want && got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        lost = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        return -1;
      }
      if (in_command) {
        commandBytes += static_cast<int>(got);
        if (commandBytes < static_cast<int>(sizeof command)) continue;
        if (command.size < 0 || command.size > kKrtMaxData) {
          lost = true;
          return -1;
        }
        if (command.size > 0) continue;
      } else {
        dataBytes += static_cast<int>(got);
        if (dataBytes < command.size) continue;
      }
      int length = command.opcode == KRT_DATA ? command.size : 0;
      commandBytes = dataBytes = 0;
      return length;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool per_indication = argc > 1 && std::strcmp(argv[1], "--per-indication") == 0;
  if (per_indication) {
    argv++;
    argc--;
  }
  if (argc != 4) {
    std::fprintf(stderr, "usage: raw_krt_viewer [--per-indication] GROUP PORT KRTPORT\n");
    return 2;
  }
  int port = std::atoi(argv[2]), krt_port = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "raw_krt_viewer: no display\n");
    return 1;
  }
  int screen = DefaultScreen(display);
  AllocatePalette(display, DefaultColormap(display, screen));
  unsigned long white = WhitePixel(display, screen);
  Viewer v{display, 0, 0, nullptr};
  v.window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 0,
                                 white, white);
  XStoreName(display, v.window,
             per_indication ? "raw krt viewer, per indication" : "raw krt viewer, in bulk");
  XSelectInput(display, v.window, ExposureMask);
  v.pixmap = XCreatePixmap(display, v.window, kWidth, kHeight,
                           static_cast<unsigned>(DefaultDepth(display, screen)));
  v.gc = XCreateGC(display, v.window, 0, nullptr);
  XSetForeground(display, v.gc, white);
  XFillRectangle(display, v.pixmap, v.gc, 0, 0, kWidth, kHeight);
  XMapWindow(display, v.window);
  XFlush(display);

  pid_t daemon = StartDaemon(krt_port);
  for (int waited = 0; !KRT::ServiceAvailable(krt_port); waited += 10) {
    if (waited > 10000) {
      std::fprintf(stderr, "raw_krt_viewer: the daemon did not start\n");
      return 1;
    }
    usleep(10000);
  }
  static KRT krt;
  // The socket file is there from the daemon's bind, a moment before it
  // listens.
  int sock = krt.Open(krt_port);
  for (int tries = 0; sock < 0 && tries < 50; ++tries) {
    usleep(20000);
    sock = krt.Open(krt_port);
  }
  if (sock < 0 || !krt.JoinGroup(sock, argv[1], port, 1, 128000, 'A', true, true, false)) {
    std::fprintf(stderr, "raw_krt_viewer: cannot log on to %s/%d\n", argv[1], port);
    kill(daemon, SIGTERM);
    return 1;
  }

  PerIndicationReader reader(sock);
  pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {sock, POLLIN, 0}};
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose) {
        XExposeEvent& e = event.xexpose;
        XCopyArea(display, v.pixmap, v.window, v.gc, e.x, e.y, static_cast<unsigned>(e.width),
                  static_cast<unsigned>(e.height), e.x, e.y);
      }
    }
    XFlush(display);
    // What the client has received already, the socket does not announce.
    const bool received = !per_indication && krt.WholeWaiting(sock);
    if (poll(fds, 2, received ? 0 : -1) < 0) continue;
    if (fds[1].revents & (POLLHUP | POLLERR) && !(fds[1].revents & POLLIN)) break;
    if (!received && !(fds[1].revents & POLLIN)) continue;
    // Read until nothing whole is there, as the receiver does: the read
    // that finds nothing is the look at the socket.
    if (per_indication) {
      for (int n = 0; n < kBatch; ++n) {
        int length = reader.Next();
        if (length < 0) break;
        if (length > 0) v.Draw(reinterpret_cast<const unsigned char*>(reader.data), length);
      }
      if (reader.lost) break;
      continue;
    }
    for (int n = 0; n < kBatch; ++n) {
      Indication ind = krt.ServiceInd(sock);
      if (ind.ServiceType == IND_NOTHING && !krt.WholeWaiting(sock)) break;
      if (ind.ServiceType == IND_DATA && ind.Addr)
        v.Draw(reinterpret_cast<const unsigned char*>(ind.Addr), ind.Len);
      if (krt.StreamLost(sock)) break;
    }
    if (krt.StreamLost(sock)) break;
  }
  kill(daemon, SIGTERM);
  waitpid(daemon, nullptr, 0);
  return 0;
}
