// Sends data units to a multicast group and telepointer datagrams to its
// port + 2. Refuses to open unless loopback is the only interface up, so
// that nothing reaches a real network.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GroupSender {
 public:
  GroupSender() = default;
  ~GroupSender();
  GroupSender(const GroupSender&) = delete;
  GroupSender& operator=(const GroupSender&) = delete;

  // False with a message in error() when it cannot send.
  bool Open(const std::string& group, int port, int ttl);
  bool SendUnit(const std::vector<uint8_t>& bytes) { return SendTo(port_, bytes); }
  bool SendPointer(const std::vector<uint8_t>& bytes) { return SendTo(port_ + 2, bytes); }
  const std::string& error() const { return error_; }

 private:
  bool SendTo(int port, const std::vector<uint8_t>& bytes);
  int fd_ = -1;
  uint32_t group_ = 0;  // network byte order
  int port_ = 0;
  std::string error_;
};
