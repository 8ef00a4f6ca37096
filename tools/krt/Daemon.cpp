#include "tools/krt/Daemon.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "krt/Records.h"
#include "tools/netguard/OnlyLoopback.h"

// What waits to be written to a client, taken from the front without
// moving the rest on every write: a client that stops reading for a while
// can have megabytes queued, written a socket buffer at a time.
class Outgoing {
 public:
  bool empty() const { return begin_ == bytes_.size(); }
  size_t size() const { return bytes_.size() - begin_; }
  const char* data() const { return bytes_.data() + begin_; }
  Outgoing& operator+=(const std::string& more) {
    bytes_ += more;
    return *this;
  }
  void append(const char* more, size_t n) { bytes_.append(more, n); }
  // n bytes of the front have been written.
  void Consume(size_t n) {
    begin_ += n;
    // Moving what is left once it is at most the half written keeps each
    // byte's share of the moves constant.
    if (begin_ < bytes_.size() / 2) return;
    bytes_.erase(0, begin_);
    begin_ = 0;
  }

 private:
  std::string bytes_;
  size_t begin_ = 0;
};

struct DaemonClient {
  int fd = -1;
  int group_fd = -1;     // the group's UDP socket after a log-on
  std::string in;        // received, not yet handled
  Outgoing out;          // to be written when the client can take it
  bool closing = false;  // drop once out has been written
  bool silent = false;   // after a fault: nothing more is written to it
  uint32_t next_id = 1;
};

namespace {

// Beyond this a client is not reading: further units for it are dropped.
constexpr size_t kMaxQueued = 8 << 20;
// More data than this after one command is no client of ours.
constexpr int kMaxCommandData = 1 << 20;
// The group socket's receive buffer: a burst of units that comes while the
// loop is writing to its clients, or while the daemon is not scheduled,
// waits there instead of being dropped by the kernel (the system's default
// holds a few hundred small datagrams, a few milliseconds of a fast sender).
// The system caps it at its own maximum.
constexpr int kGroupReceiveBuffer = 4 << 20;

int signal_pipe[2] = {-1, -1};

void OnStopSignal(int sig) {
  unsigned char byte = static_cast<unsigned char>(sig);
  ssize_t ignored = write(signal_pipe[1], &byte, 1);
  (void)ignored;
}

int DataFollowing(const Command& command) {
  switch (command.opcode) {
    case KRT_LOGON:
      return sizeof(LogOnInfo);
    case KRT_SEND:
    case KRT_DELAYED_REQUEST:
    case KRT_DELAYED_RESPONSE:
      return command.size > 0 ? command.size : 0;
    default:
      return 0;
  }
}

}  // namespace

std::string CommandBytes(int opcode, uint32_t id, int size, uint32_t sender) {
  Command command = {};
  command.opcode = opcode;
  command.id = id;
  command.size = size;
  command.senderIPAddr = sender;
  return std::string(reinterpret_cast<const char*>(&command), sizeof command);
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

int CatchStopSignals() {
  if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  // One handler at a time, so that the pipe holds the signals in the order
  // they came.
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGUSR1);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGUSR1, &action, nullptr);
  return signal_pipe[0];
}

int TakeStopSignal(int fd) {
  unsigned char sig = 0;
  ssize_t ignored = read(fd, &sig, 1);
  (void)ignored;
  return sig;
}

Daemon::Daemon(const DaemonSettings& settings) : settings_(settings) {
  char path[108];
  std::snprintf(path, sizeof path, kKrtPathFormat, settings.port);
  path_ = path;
  log_fd_ = OpenEventLog(settings_.log_path);
}

Daemon::~Daemon() {
  while (!clients_.empty()) Drop(clients_.size() - 1);
  CloseFd(listen_fd_);
  CloseFd(log_fd_);
}

int OpenEventLog(const std::string& path) {
  if (path.empty()) return -1;
  return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

void LogEvent(int fd, const std::string& line) {
  if (fd < 0) return;
  std::string text = line + "\n";
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

void Daemon::Log(const std::string& line) { LogEvent(log_fd_, line); }

int ListenAt(const std::string& path) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    std::perror("krt: socket");
    return -1;
  }
  // A file left by a daemon that is gone is taken over; a live one is not.
  if (access(path.c_str(), F_OK) == 0) {
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool alive = connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    if (alive) {
      std::fprintf(stderr, "krt: %s is served by another daemon\n", path.c_str());
      close(fd);
      return -1;
    }
    unlink(path.c_str());
  }
  // Only this user may connect.
  mode_t old_mask = umask(077);
  int bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  umask(old_mask);
  if (bound != 0 || listen(fd, 16) != 0) {
    std::perror("krt: bind");
    close(fd);
    return -1;
  }
  return fd;
}

bool Daemon::Listen() {
  listen_fd_ = ListenAt(path_);
  return listen_fd_ >= 0;
}

int Daemon::Run() {
  int stop_fd = CatchStopSignals();
  if (stop_fd < 0) return 1;
  // A slow start: a stop signal during the wait ends it at once.
  if (settings_.listen_delay_ms > 0) {
    pollfd stop = {stop_fd, POLLIN, 0};
    if (poll(&stop, 1, settings_.listen_delay_ms) > 0) {
      Log("signal " + std::to_string(TakeStopSignal(stop_fd)));
      return 0;
    }
  }
  if (!Listen()) return 1;
  Log("start " + std::to_string(getpid()) + " " + std::to_string(settings_.port));
  for (;;) {
    std::vector<pollfd> fds;
    fds.push_back({stop_fd, POLLIN, 0});
    fds.push_back({listen_fd_, POLLIN, 0});
    for (auto& client : clients_) {
      short events = POLLIN;
      if (!client->out.empty()) events |= POLLOUT;
      fds.push_back({client->fd, events, 0});
      fds.push_back({client->group_fd, POLLIN, 0});  // ignored while -1
    }
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("krt: poll");
      break;
    }
    if (fds[0].revents) {
      const int sig = TakeStopSignal(stop_fd);
      if (sig == SIGUSR1) {
        for (auto& client : clients_) InjectFault(*client);
        continue;
      }
      Log("signal " + std::to_string(sig));
      break;
    }
    // Back to front, so that dropping a client leaves the others' indices.
    for (size_t i = clients_.size(); i-- > 0;) {
      DaemonClient& client = *clients_[i];
      const pollfd& stream = fds[2 + 2 * i];
      const pollfd& group = fds[3 + 2 * i];
      if (group.revents & POLLIN) ReadGroup(client);
      bool keep = true;
      if (stream.revents & (POLLIN | POLLHUP | POLLERR)) keep = ReadClient(client);
      if (keep) keep = Flush(client);
      if (!keep) Drop(i);
    }
    if (fds[1].revents & POLLIN) Accept();
  }
  unlink(path_.c_str());
  return 0;
}

void Daemon::Accept() {
  int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  if (static_cast<int>(clients_.size()) >= settings_.max_clients) {
    std::string refusal = CommandBytes(KRT_TOO_MANY_CLIENTS, 0, 0, 0);
    ssize_t ignored = send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)ignored;
    close(fd);
    Log("refuse");
    return;
  }
  auto client = std::make_unique<DaemonClient>();
  client->fd = fd;
  client->out += CommandBytes(settings_.greeting, 0, 0, 0);
  clients_.push_back(std::move(client));
  Log("connect");
  Flush(*clients_.back());
}

bool Daemon::ReadClient(DaemonClient& client) {
  char buffer[16384];
  for (;;) {
    ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
    if (got > 0) {
      client.in.append(buffer, static_cast<size_t>(got));
      if (!Parse(client)) return false;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    Log("disconnect");
    return false;
  }
}

bool Daemon::Parse(DaemonClient& client) {
  while (client.in.size() >= sizeof(Command) && !client.closing) {
    Command command;
    std::memcpy(&command, client.in.data(), sizeof command);
    int data = DataFollowing(command);
    if (data > kMaxCommandData) {
      Log("bad size " + std::to_string(command.size));
      return false;
    }
    size_t whole = sizeof command + static_cast<size_t>(data);
    if (client.in.size() < whole) return true;
    const char* payload = client.in.data() + sizeof command;
    switch (command.opcode) {
      case KRT_LOGON:
        LogOn(client, payload);
        break;
      case KRT_LEAVE:
        Log("leave");
        Leave(client);
        break;
      case KRT_SEND:
      case KRT_DELAYED_REQUEST:
      case KRT_DELAYED_RESPONSE:
        Log("data " + std::to_string(command.opcode) + " " + std::to_string(data));
        break;
      case KRT_DELAYED_NOT_POSSIBLE:
      case KRT_DELAYED_POSSIBLE:
        Log("answer " + std::to_string(command.opcode) + " " + std::to_string(command.id));
        break;
      case KRT_CLOSE:
        Log("close");
        Leave(client);
        if (settings_.confirm_close && !client.silent) {
          client.out += CommandBytes(KRT_CLOSE_CONF, 0, 0, 0);
          client.closing = true;
        }
        break;
      default:
        Log("unknown " + std::to_string(command.opcode));
        break;
    }
    client.in.erase(0, whole);
  }
  return true;
}

void Daemon::LogOn(DaemonClient& client, const char* record) {
  LogOnInfo info;
  std::memcpy(&info, record, sizeof info);
  info.multicastAddr[sizeof info.multicastAddr - 1] = '\0';
  char line[160];
  std::snprintf(line, sizeof line, "logon %s %d %u %c %d %d %d %d", info.multicastAddr,
                static_cast<int>(info.multicastPort), static_cast<unsigned>(info.ttl),
                info.ServiceClass ? info.ServiceClass : '-', static_cast<int>(info.LateJoin),
                static_cast<int>(info.SourceOrdering), static_cast<int>(info.SharedData),
                static_cast<int>(info.Bandwidth));
  Log(line);
  Leave(client);
  if (!OnlyLoopbackUp()) {
    std::fprintf(stderr, "krt: not joining %s outside a private network namespace\n",
                 info.multicastAddr);
    Log("not joined");
    return;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(info.multicastPort));
  ip_mreq membership = {};
  if (inet_pton(AF_INET, info.multicastAddr, &membership.imr_multiaddr) != 1) {
    std::fprintf(stderr, "krt: bad group address %s\n", info.multicastAddr);
    Log("not joined");
    return;
  }
  membership.imr_interface.s_addr = htonl(INADDR_ANY);
  address.sin_addr = membership.imr_multiaddr;  // only this group's datagrams
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  int on = 1;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership, sizeof membership) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &kGroupReceiveBuffer, sizeof kGroupReceiveBuffer) !=
          0) {
    std::perror("krt: joining the group");
    if (fd >= 0) close(fd);
    Log("not joined");
    return;
  }
  client.group_fd = fd;
  Log("joined");
}

void Daemon::Leave(DaemonClient& client) { CloseFd(client.group_fd); }

void Daemon::ReadGroup(DaemonClient& client) {
  static char buffer[65536];
  for (;;) {
    sockaddr_in from = {};
    socklen_t length = sizeof from;
    ssize_t got = recvfrom(client.group_fd, buffer, sizeof buffer, MSG_TRUNC,
                           reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) return;  // drained (or an error the next readiness shows again)
    if (got > kKrtMaxData) {
      std::fprintf(stderr, "krt: dropped a data unit of %zd bytes (more than %d)\n", got,
                   kKrtMaxData);
      Log("drop " + std::to_string(got));
      continue;
    }
    if (client.silent) continue;
    if (client.out.size() > kMaxQueued) {
      Log("drop " + std::to_string(got) + " slow");
      continue;
    }
    client.out += CommandBytes(KRT_DATA, client.next_id++, static_cast<int>(got),
                               from.sin_addr.s_addr);
    client.out.append(buffer, static_cast<size_t>(got));
    Log("forward " + std::to_string(got));
  }
}

void Daemon::InjectFault(DaemonClient& client) {
  const std::string& kind = settings_.fault;
  if (kind.empty() || client.silent || client.closing) return;
  std::string bytes;
  if (kind == "stall" || kind == "close") {
    bytes = CommandBytes(KRT_DATA, client.next_id++, 40, 0) + std::string(20, '\0');
  } else if (kind == "huge") {
    bytes = CommandBytes(KRT_DATA, client.next_id++, 1000000000, 0);
  } else if (kind == "unknown") {
    bytes = CommandBytes(0x41414141, 0x41414141, 0x41414141, 0);
  } else if (kind == "garbage") {
    // The same noise every time: a fixed seed.
    uint32_t state = 14;
    for (int i = 0; i < 24; ++i) {
      state = state * 1103515245u + 12345u;
      bytes += static_cast<char>(state >> 16);
    }
  } else {
    Log("fault " + kind + " unknown");
    return;
  }
  client.out += bytes;
  if (kind == "close")
    client.closing = true;
  else
    client.silent = true;
  Log("fault " + kind);
}

bool Daemon::Flush(DaemonClient& client) {
  while (!client.out.empty()) {
    ssize_t put = send(client.fd, client.out.data(), client.out.size(),
                       MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      Log("disconnect");
      return false;
    }
    client.out.Consume(static_cast<size_t>(put));
  }
  return !client.closing;
}

void Daemon::Drop(size_t index) {
  DaemonClient& client = *clients_[index];
  CloseFd(client.group_fd);
  CloseFd(client.fd);
  clients_.erase(clients_.begin() + static_cast<long>(index));
}
