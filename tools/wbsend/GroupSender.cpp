/*
 * Open must succeed before sending. It checks OnlyLoopbackUp, parses a dotted IPv4 multicast
 * group, opens a close-on-exec UDP socket with the given TTL and loopback delivery, and stores the
 * group and port. SendUnit and SendPointer hand port_ or port_ + 2 to SendTo. Each failure
 * replaces error_, and the destructor closes the socket.
 */
#include "tools/wbsend/GroupSender.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "tools/netguard/OnlyLoopback.h"

GroupSender::~GroupSender() {
  if (fd_ >= 0) close(fd_);
}

bool GroupSender::Open(const std::string& group, int port, int ttl) {
  if (!OnlyLoopbackUp()) {
    error_ = "refusing to send multicast outside a private network namespace";
    return false;
  }
  in_addr address;
  // IN_MULTICAST tests a host-order address, hence ntohl; inet_pton returns 1 only for a valid
  // address.
  if (inet_pton(AF_INET, group.c_str(), &address) != 1 || !IN_MULTICAST(ntohl(address.s_addr))) {
    error_ = "not a multicast group: " + group;
    return false;
  }
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    error_ = std::string("socket: ") + std::strerror(errno);
    return false;
  }
  // ttl is cut to one byte, so 257 becomes 1.
  unsigned char hops = static_cast<unsigned char>(ttl);
  unsigned char loop = 1;  // the receivers run on this machine
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &hops, sizeof hops);
  setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop);
  group_ = address.s_addr;
  port_ = port;
  return true;
}

bool GroupSender::SendTo(int port, const std::vector<uint8_t>& bytes) {
  if (fd_ < 0) {
    error_ = "not open";
    return false;
  }
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = group_;
  to.sin_port = htons(static_cast<uint16_t>(port));
  ssize_t sent = sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                        sizeof to);
  // A short send counts as a failure, as an error does.
  if (sent != static_cast<ssize_t>(bytes.size())) {
    error_ = std::string("sendto: ") + std::strerror(errno);
    return false;
  }
  return true;
}
