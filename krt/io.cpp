// Whole-block reads and writes that wait with poll on a descriptor that is not ready.
#include "krt/io.h"

#include <errno.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

// Whole seconds times 1000 plus the nanoseconds cut down to milliseconds: 5 s and 250000000 ns
// give 5250. The monotonic clock does not jump when the wall clock is set, so deadlines built on
// it stay valid.
long long NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

namespace {

// Waits until fd is ready for events; false with errno set on timeout or
// failure. deadline < 0 waits for ever.
bool WaitReady(int fd, short events, long long deadline) {
  for (;;) {
    int wait_ms = -1;
    if (deadline >= 0) {
      long long left = deadline - NowMs();
      // A deadline that has passed gives a wait of 0, so poll still checks readiness once without
      // blocking; with no deadline the wait stays -1, which poll takes as no limit.
      wait_ms = left > 0 ? static_cast<int>(left) : 0;
    }
    pollfd p{fd, events, 0};
    int r = poll(&p, 1, wait_ms);
    if (r > 0) return true;
    if (r == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    // After a signal the loop goes round again and takes the wait from the same deadline, so
    // signals never make the total wait longer.
    if (errno != EINTR) return false;
  }
}

ssize_t ReadLoop(int fd, void* buffer, size_t n, bool use_recv, int flags, int timeout_ms,
                 const char* interrupted) {
  // The deadline is set once for the whole block, so timeout_ms bounds all n bytes together, not
  // each read.
  long long deadline = timeout_ms >= 0 ? NowMs() + timeout_ms : -1;
  char* at = static_cast<char*>(buffer);
  size_t left = n;
  while (left > 0) {
    // A bounded wait must not sit in a blocking read.
    if (deadline >= 0 && !WaitReady(fd, POLLIN, deadline)) return -1;
    ssize_t got = use_recv ? recv(fd, at, left, flags) : read(fd, at, left);
    if (got < 0) {
      if (errno == EINTR) {
        std::fprintf(stderr, "%s\n", interrupted);
        continue;
      }
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        // With no deadline, a non-blocking descriptor that has nothing yet is waited on without
        // limit.
        if (!WaitReady(fd, POLLIN, deadline)) return -1;
        continue;
      }
      return -1;
    }
    // At end of stream the bytes read so far are returned, so a count smaller than n means the
    // stream ended.
    if (got == 0) break;  // end of stream
    at += got;
    left -= static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(n - left);
}

}  // namespace

ssize_t readn(int fd, void* buffer, size_t n) {
  return ReadLoop(fd, buffer, n, false, 0, -1, "readn() : interrupted system");
}

ssize_t readn_within(int fd, void* buffer, size_t n, int timeout_ms) {
  return ReadLoop(fd, buffer, n, false, 0, timeout_ms, "readn() : interrupted system");
}

ssize_t recvn(int fd, void* buffer, size_t n, int flags) {
  return ReadLoop(fd, buffer, n, true, flags, -1, "readn() : interrupted system call");
}

ssize_t writen(int fd, const void* buffer, ssize_t n) {
  // Zero bytes writes nothing and returns 0.
  if (n <= 0) return n;
  const char* at = static_cast<const char*>(buffer);
  size_t left = static_cast<size_t>(n);
  bool is_socket = true;
  while (left > 0) {
    ssize_t put = is_socket ? send(fd, at, left, MSG_NOSIGNAL) : write(fd, at, left);
    // A descriptor that is not a socket makes send fail with ENOTSOCK; the rest of this call then
    // uses write, and the same bytes are tried again.
    if (put < 0 && is_socket && errno == ENOTSOCK) {
      is_socket = false;
      continue;
    }
    if (put <= 0) {
      if (put < 0 && errno == EINTR) continue;
      if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // With no deadline, this waits for room to write for as long as it takes.
        if (!WaitReady(fd, POLLOUT, -1)) return -1;
        continue;
      }
      return -1;
    }
    at += put;
    left -= static_cast<size_t>(put);
  }
  return n;
}
