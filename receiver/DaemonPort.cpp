#include "receiver/DaemonPort.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "base/MonotonicClock.h"
#include "krt/KRT.h"
#include "receiver/DaemonControl.h"
#include "receiver/SessionEnd.h"

namespace {

// A name in the abstract namespace of Unix-domain sockets: binding it is
// the claim, atomic between receivers started together, and the kernel
// lets it go when the process ends, leaving no file behind.
bool Claim(int port, int* fd) {
  sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const int length =
      std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "tavo-krt-port-%d", port);
  const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return false;
  const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (bind(sock, reinterpret_cast<sockaddr*>(&address), size) != 0) {
    close(sock);
    return false;
  }
  *fd = sock;
  return true;
}

int claimed_fd = -1;

}  // namespace

int ClaimDaemonPort(int port) {
  if (claimed_fd >= 0) close(claimed_fd);
  claimed_fd = -1;
  for (int candidate = port; candidate > 0 && candidate < INT_MAX; ++candidate) {
    // A port whose socket file exists is never reused: a daemon may serve
    // it, one that no claim names (started by hand, or by a receiver that
    // is gone).
    if (KRT::ServiceAvailable(candidate)) continue;
    int fd;
    if (!Claim(candidate, &fd)) continue;
    // The file may have come between the look and the claim.
    if (KRT::ServiceAvailable(candidate)) {
      close(fd);
      continue;
    }
    claimed_fd = fd;
    return candidate;
  }
  return -1;
}

bool WaitForDaemonSocket(int port, pid_t pid, int timeout_ms) {
  const double end = MonotonicSeconds() + timeout_ms / 1000.0;
  for (;;) {
    if (KRT::ServiceAvailable(port)) {
      // The file is made just before the daemon listens on it.
      const timespec settle = {0, 20 * 1000 * 1000};
      nanosleep(&settle, nullptr);
      return true;
    }
    if (pid > 0 && DaemonEnded(nullptr)) return false;
    EndIfSignalled();
    if (MonotonicSeconds() > end) return false;
    const timespec step = {0, 10 * 1000 * 1000};
    nanosleep(&step, nullptr);
  }
}

bool PeerIsProcess(int sock, pid_t pid) {
  ucred peer;
  socklen_t length = sizeof peer;
  if (getsockopt(sock, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return false;
  return peer.pid == pid;
}
