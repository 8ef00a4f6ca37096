#include "receiver/CommandLine.h"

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

// A whole decimal number within the bound, or says which value is not.
bool ReadNumber(const char* program, const char* text, const Bound& bound, int& value) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || number < bound.low ||
      number > bound.high) {
    std::fprintf(stderr, "%s: %s \"%s\" is not a number from %ld to %ld\n", program, bound.what,
                 text, bound.low, bound.high);
    return false;
  }
  value = static_cast<int>(number);
  return true;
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
  std::snprintf(args.address, sizeof args.address, "%s", argv[1]);
  args.krtport = 5000;
  if (!ReadNumber(argv[0], argv[2], kPort, args.port) ||
      !ReadNumber(argv[0], argv[3], kTtl, args.ttl) ||
      (argc == 5 && !ReadNumber(argv[0], argv[4], kDaemonPort, args.krtport)))
    return kBadCall;
  return 0;
}
