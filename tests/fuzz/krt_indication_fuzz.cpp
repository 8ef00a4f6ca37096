// The transport client reading whatever a daemon might send: the input is
// the daemon's side of the stream, followed by its end.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "krt/KRT.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 60000) return 0;  // what one socket buffer surely takes
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  int buffer = 1 << 20;
  setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  static KRT krt;
  // The connection as Open leaves it, without a daemon to greet.
  krt.group[0].sock = ends[0];
  krt.belegt[0] = 1;
  krt.groups = 1;
  if (size > 0 && send(ends[1], data, size, MSG_NOSIGNAL) != static_cast<ssize_t>(size)) {
    krt.Abandon(ends[0]);
    close(ends[1]);
    return 0;
  }
  shutdown(ends[1], SHUT_WR);
  // Every indication takes at least one byte, so this ends with the input.
  for (size_t i = 0; i <= size && !krt.StreamLost(ends[0]); ++i) {
    Indication ind = krt.ServiceInd(ends[0]);
    if (ind.ServiceType == IND_DATA && (ind.Len < 0 || ind.Len > kKrtMaxData)) __builtin_trap();
    if (ind.Len > 0 && ind.Addr != krt.recv_buf) __builtin_trap();
  }
  if (!krt.StreamLost(ends[0])) __builtin_trap();  // the end of the input is always seen
  krt.Abandon(ends[0]);
  close(ends[1]);
  return 0;
}
