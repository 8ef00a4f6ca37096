/*
 * Runs one poll loop over a stop-signal pipe, the client's listening socket at the port's path,
 * the feed's listening socket, the client and the feed. Fed bytes go into out_ only while a client
 * is connected, and Flush writes out_ to the client without blocking. in_ gathers client bytes
 * until a whole command can be parsed. When the feed ends, closing_ is set and the loop drops the
 * client once out_ has drained.
 */
#include "tools/feedkrt/FedDaemon.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "krt/Records.h"
#include "tools/krt/Daemon.h"

namespace {

// The feed is not read while this much waits for the client, so that a
// client that stops reading holds up the test's writes.
constexpr size_t kMaxPending = 1 << 20;

}  // namespace

FedDaemon::~FedDaemon() {
  CloseFd(client_fd_);
  CloseFd(feed_fd_);
  CloseFd(listen_fd_);
  CloseFd(feed_listen_fd_);
  CloseFd(log_fd_);
}

void FedDaemon::Log(const std::string& line) { LogEvent(log_fd_, line); }

int FedDaemon::Run() {
  log_fd_ = OpenEventLog(settings_.log_path);
  char path[108];
  std::snprintf(path, sizeof path, kKrtPathFormat, settings_.port);
  path_ = path;
  int stop_fd = CatchStopSignals();
  listen_fd_ = ListenAt(path_);
  feed_listen_fd_ = ListenAt(settings_.feed_path);
  if (stop_fd < 0 || listen_fd_ < 0 || feed_listen_fd_ < 0) return 1;
  Log("start " + std::to_string(getpid()) + " " + std::to_string(settings_.port));
  for (;;) {
    // poll skips a negative descriptor, so slot 3 is idle without a client, and slot 4 is idle
    // without a feed or while out_ holds kMaxPending bytes or more.
    pollfd fds[5] = {{stop_fd, POLLIN, 0},
                     {listen_fd_, POLLIN, 0},
                     {feed_listen_fd_, POLLIN, 0},
                     {client_fd_, static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT)), 0},
                     {out_.size() < kMaxPending ? feed_fd_ : -1, POLLIN, 0}};
    int ready = poll(fds, 5, -1);
    if (ready < 0 && errno == EINTR) continue;
    // Ends on a stop signal, or when it cannot wait.
    if (ready < 0 || fds[0].revents) {
      Log(ready < 0 ? std::string("poll failed")
                    : "signal " + std::to_string(TakeStopSignal(stop_fd)));
      break;
    }
    if (fds[1].revents & POLLIN) AcceptClient();
    if (fds[2].revents & POLLIN) AcceptFeed();
    if (client_fd_ >= 0 && (fds[3].revents & (POLLIN | POLLHUP | POLLERR)) && !ReadClient())
      DropClient();
    if (feed_fd_ >= 0 && (fds[4].revents & (POLLIN | POLLHUP | POLLERR))) ReadFeed();
    // Flushing on every pass sends a close confirmation or fed bytes at once; a failed send, or an
    // empty out_ after the feed has closed, drops the client.
    if (client_fd_ >= 0 && (!Flush() || (closing_ && out_.empty()))) DropClient();
  }
  unlink(path_.c_str());
  unlink(settings_.feed_path.c_str());
  return 0;
}

void FedDaemon::AcceptClient() {
  int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  if (client_fd_ >= 0) {  // one client only
    close(fd);
    Log("refuse");
    return;
  }
  client_fd_ = fd;
  // Assigning rather than appending is fine: out_ is empty here, because DropClient clears it and
  // feed bytes are never queued without a client.
  out_ = CommandBytes(KRT_ACCEPTED);
  Log("connect");
}

void FedDaemon::AcceptFeed() {
  int fd = accept4(feed_listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  // A second feed connection replaces the first, whose unread bytes are lost.
  CloseFd(feed_fd_);
  feed_fd_ = fd;
  Log("feed");
}

bool FedDaemon::ReadClient() {
  char buffer[4096];
  for (;;) {
    ssize_t got = recv(client_fd_, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {
      Log("disconnect");
      return false;
    }
    in_.append(buffer, static_cast<size_t>(got));
  }
  while (in_.size() >= sizeof(Command)) {
    Command command;
    std::memcpy(&command, in_.data(), sizeof command);
    // A log-on is followed by a LogOnInfo record, and every other opcode is a bare Command; a
    // log-on whose record has not fully arrived waits in in_ for the next read.
    size_t whole = sizeof command + (command.opcode == KRT_LOGON ? sizeof(LogOnInfo) : 0);
    if (in_.size() < whole) break;
    if (command.opcode == KRT_LOGON) {
      LogOnInfo info;
      std::memcpy(&info, in_.data() + sizeof command, sizeof info);
      // The client's address field may lack a terminator, so the last byte is forced to end the
      // string before it is logged.
      info.multicastAddr[sizeof info.multicastAddr - 1] = '\0';
      Log(std::string("logon ") + info.multicastAddr + " " + std::to_string(info.multicastPort));
      Log("joined");
    } else if (command.opcode == KRT_LEAVE) {
      Log("leave");
    } else if (command.opcode == KRT_CLOSE) {
      Log("close");
      out_ += CommandBytes(KRT_CLOSE_CONF);
    } else {
      Log("unknown " + std::to_string(command.opcode));
    }
    in_.erase(0, whole);
  }
  return true;
}

void FedDaemon::ReadFeed() {
  char buffer[65536];
  ssize_t got = recv(feed_fd_, buffer, sizeof buffer, 0);
  // Any other error, or got == 0 (the test closing its end), takes the closing path below.
  if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
  if (got > 0) {
    // Bytes for a client that has gone are dropped.
    if (client_fd_ >= 0) out_.append(buffer, static_cast<size_t>(got));
    return;
  }
  // The test has closed the feed: the client's connection goes with it,
  // once what was fed before has been written.
  CloseFd(feed_fd_);
  Log("feed closed");
  closing_ = true;
}

bool FedDaemon::Flush() {
  while (!out_.empty()) {
    ssize_t put = send(client_fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put < 0) {
      if (errno == EINTR) continue;
      // A full socket buffer is not a failure: the rest waits for POLLOUT, and any other send
      // error drops the client.
      return errno == EAGAIN || errno == EWOULDBLOCK;
    }
    out_.erase(0, static_cast<size_t>(put));
  }
  return true;
}

void FedDaemon::DropClient() {
  if (client_fd_ < 0) return;
  shutdown(client_fd_, SHUT_RDWR);
  CloseFd(client_fd_);
  out_.clear();
  in_.clear();
  Log("client closed");
}
