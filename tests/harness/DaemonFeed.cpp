/*
 * Connects to the feed daemon's Unix socket for a port and writes units to it, each wrapped with
 * an increasing id by IndicationBytes, through a nonblocking send loop.
 */
#include "tests/harness/DaemonFeed.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "krt/io.h"
#include "tools/krt/Daemon.h"
#include "tools/unitmix/IndicationBytes.h"

std::string FedDaemonProgram() {
  const char* tools = std::getenv("TAVO_TOOLS_DIR");
  // TAVO_TOOLS_DIR, when set, replaces the build's tools directory.
  return std::string(tools ? tools : TAVO_BINARY_DIR "/tools") + "/feedkrt/krt";
}

bool DaemonFeed::Open(int port, int timeout_ms) {
  Close();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/krt_feed_%d", port);
  // The daemon may not have made its socket yet, so connecting is retried every 20 ms with a new
  // socket each time until the timeout.
  for (long long start = NowMs(); NowMs() - start < timeout_ms; usleep(20000)) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return false;
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
    Close();
  }
  return false;
}

bool DaemonFeed::Write(const std::string& bytes, int timeout_ms) {
  size_t done = 0;
  long long start = NowMs();
  while (done < bytes.size() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    ssize_t put = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (put > 0) {
      done += static_cast<size_t>(put);
      start = NowMs();  // the time runs from the last progress
      continue;
    }
    if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    // The timeout runs from the last progress, and each poll waits at most 100 ms.
    long long left = timeout_ms - (NowMs() - start);
    if (left <= 0) return false;
    pollfd p{fd_, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left < 100 ? left : 100));
  }
  return done == bytes.size();
}

bool DaemonFeed::WriteUnit(const std::vector<unsigned char>& unit, int timeout_ms) {
  // The id is incremented before each unit, so every call sends a new one.
  return Write(IndicationBytes(unit, ++id_), timeout_ms);
}

void DaemonFeed::Close() { CloseFd(fd_); }
