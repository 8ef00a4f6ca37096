#include "receiver/CommandLine.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kBadCall = 2;

struct Bound {
  const char* what;
  long low, high;
};

// The telepointer's datagrams use the group port + 2, which must be a port
// as well.
constexpr Bound kPort = {"port", 1, 65533};
constexpr Bound kTtl = {"TTL", 0, 255};
// The daemon port only names its socket file, but stays a port number.
constexpr Bound kDaemonPort = {"daemon port", 1, 65535};

// Decimal digits and nothing else: no sign, no space before or after.
bool PlainDigits(const char* text) {
  if (!*text) return false;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

// A whole decimal number within the bound, or says which value is not.
bool ReadNumber(const char* program, const char* text, const Bound& bound, int& value) {
  const bool digits = PlainDigits(text);
  errno = 0;
  const long number = digits ? std::strtol(text, nullptr, 10) : -1;
  if (!digits || errno == ERANGE || number < bound.low || number > bound.high) {
    std::fprintf(stderr, "%s: %s \"%s\" is not a number from %ld to %ld\n", program, bound.what,
                 text, bound.low, bound.high);
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

// An IPv4 multicast group in dotted decimal (224.0.0.0 to 239.255.255.255):
// anything else could not be joined, and is refused before the window, the
// daemon or the group's sockets exist.
bool IsMulticastGroup(const char* text) {
  in_addr address;
  return inet_pton(AF_INET, text, &address) == 1 && IN_MULTICAST(ntohl(address.s_addr));
}

}  // namespace

int ReadCommandLine(int argc, char** argv, CommandLine& args) {
  if (argc != 1 && argc != 4 && argc != 5) {
    std::fprintf(stderr, "Usage: %s <addr> <port> <ttl> [krtport]\n", argv[0]);
    return kBadCall;
  }
  if (argc == 1) {
    std::snprintf(args.address, sizeof args.address, "%s", "224.2.2.2");
    args.port = 6543;
    args.ttl = 15;
    args.krtport = 5000;
    return 0;
  }
  if (std::strlen(argv[1]) > kMaxAddress) {
    std::fprintf(stderr, "%s: group address \"%s\" is longer than %zu characters\n", argv[0],
                 argv[1], kMaxAddress);
    return kBadCall;
  }
  if (!IsMulticastGroup(argv[1])) {
    std::fprintf(stderr, "%s: group address \"%s\" is not an IPv4 multicast group\n", argv[0],
                 argv[1]);
    return kBadCall;
  }
  std::snprintf(args.address, sizeof args.address, "%s", argv[1]);
  args.krtport = 5000;
  if (!ReadNumber(argv[0], argv[2], kPort, args.port) ||
      !ReadNumber(argv[0], argv[3], kTtl, args.ttl) ||
      (argc == 5 && !ReadNumber(argv[0], argv[4], kDaemonPort, args.krtport)))
    return kBadCall;
  return 0;
}
