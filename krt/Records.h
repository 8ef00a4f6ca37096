// The records of the local protocol between the transport client and the
// daemon. Both ends run on one host, so they travel as raw structures in the
// host's byte order; every byte without a value is zero.
#pragma once
#include <cstddef>
#include <cstdint>

// Client opcodes.
enum ClientOpcode {
  KRT_LOGON = 0,
  KRT_LEAVE = 1,
  KRT_SEND = 2,
  KRT_DELAYED_REQUEST = 10,
  KRT_DELAYED_RESPONSE = 13,
  KRT_DELAYED_NOT_POSSIBLE = 14,
  KRT_CLOSE = 15,
  KRT_DELAYED_POSSIBLE = 17,
};

// Daemon opcodes.
enum DaemonOpcode {
  KRT_DATA = 3,
  KRT_IND_9 = 9,
  KRT_IND_11 = 11,
  KRT_IND_12 = 12,
  KRT_CLOSE_CONF = 15,
  KRT_IND_16 = 16,
  KRT_ACCEPTED = 100,
  KRT_TOO_MANY_CLIENTS = 101,
};

struct Command {
  int32_t opcode;
  uint32_t id;
  int32_t segment;
  int32_t offset;
  int32_t size;  // data bytes that follow
  uint32_t senderIPAddr;
};

struct LogOnInfo {
  char multicastAddr[16];  // NUL-terminated dotted address
  int32_t multicastPort;
  unsigned char ttl;
  char pad1[3];
  int32_t size;
  char ip_addr[16];
  char ServiceClass;
  char pad2[3];
  int32_t LateJoin;
  int32_t SourceOrdering;
  int32_t SharedData;
  int32_t Bandwidth;
};

static_assert(sizeof(Command) == 24, "Command is 24 bytes on the wire");
static_assert(offsetof(Command, size) == 16 && offsetof(Command, senderIPAddr) == 20, "");
static_assert(sizeof(LogOnInfo) == 64, "LogOnInfo is 64 bytes on the wire");
static_assert(offsetof(LogOnInfo, ttl) == 20 && offsetof(LogOnInfo, ip_addr) == 28 &&
                  offsetof(LogOnInfo, ServiceClass) == 44 && offsetof(LogOnInfo, LateJoin) == 48 &&
                  offsetof(LogOnInfo, Bandwidth) == 60,
              "");

// The daemon's socket for a port.
constexpr const char* kKrtPathFormat = "/tmp/krt_%d";
// The most data one indication may carry: the client's receive buffer.
constexpr int kKrtMaxData = 10000;
