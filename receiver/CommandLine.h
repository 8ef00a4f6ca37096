// The program's arguments: group address, port, TTL and daemon port.
#pragma once

#include <cstddef>

// The log-on record carries the address in 16 bytes with its NUL.
constexpr size_t kMaxAddress = 15;

struct CommandLine {
  char address[kMaxAddress + 1];
  int port, ttl, krtport;
};

// Fills args from argv; 0 when it is a valid call, else the exit status,
// after the usage text or a line naming the bad value on standard error.
// The group is an IPv4 multicast address in dotted decimal; the numbers are
// plain decimal digits.
int ReadCommandLine(int argc, char** argv, CommandLine& args);
