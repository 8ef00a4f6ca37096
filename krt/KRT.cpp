#include "krt/KRT.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "krt/io.h"

KRT* krt_pointer = nullptr;

namespace {

void ShutAndClose(int sock) {
  shutdown(sock, SHUT_RDWR);
  close(sock);
}

// The peer of a Unix-domain socket runs as this process's user.
bool PeerIsOwnUser(int sock) {
  ucred cred;
  socklen_t length = sizeof cred;
  if (getsockopt(sock, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
  return cred.uid == getuid();
}

}  // namespace

KRT TheKRT;

KRT::KRT() {
  std::memset(recv_buf, 0, sizeof recv_buf);
  std::memset(group, 0, sizeof group);
  std::memset(hostInAddr, 0, sizeof hostInAddr);
  ErrNo = 0;
  groups = 0;
  for (int i = 0; i < kKrtSlots; ++i) {
    belegt[i] = 0;
    loggedOn[i] = 0;
    group[i].sock = -1;
  }
  krt_pointer = this;
  // Reset on delivery, so that the handler's own re-raise ends the program.
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = ExitHandler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigaction(SIGSEGV, &action, nullptr);
}

KRT::~KRT() {
  if (krt_pointer == this) krt_pointer = nullptr;
}

int KRT::allocate() {
  if (groups > kKrtSlots - 1) return -1;
  for (int i = 0; i < kKrtSlots; ++i)
    if (!belegt[i]) return i;
  return -1;
}

int KRT::position(int sock) {
  for (int i = 0; i < kKrtSlots; ++i)
    if (belegt[i] && group[i].sock == sock) return i;
  return -1;
}

bool KRT::ServiceAvailable(int port) {
  char path[80];
  std::snprintf(path, sizeof path, kKrtPathFormat, port);
  return access(path, F_OK) == 0;
}

bool KRT::HungUp(int sock) {
  int slot = position(sock);
  return slot >= 0 && group[slot].hungUp;
}

int KRT::Open(int DaemonPort) {
  int slot = allocate();
  if (slot < 0) {
    std::fprintf(stderr, "KRT::Open() : group overflow - could not connect to krt\n");
    ErrNo = 3;
    return -1;
  }
  KRTGroup& g = group[slot];
  std::snprintf(g.path_name, sizeof g.path_name, kKrtPathFormat, DaemonPort);
  sockaddr_un address;
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", g.path_name);

  g.sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (g.sock < 0) {
    std::perror("KRT::Open() : could not open internal socket");
    ErrNo = 100;
    return -1;
  }
  int size = 20000;
  if (setsockopt(g.sock, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0)
    std::perror("KRT::Open() : could not set rcv buffer size -cannot access socket");
  if (connect(g.sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::perror("KRT::Open() : could not connect to internal socket");
    ShutAndClose(g.sock);
    return -1;
  }
  // The path lies in a world-writable directory: anyone could have made it.
  if (!PeerIsOwnUser(g.sock)) {
    std::fprintf(stderr, "KRT::Open() : krt socket belongs to another user\n");
    ShutAndClose(g.sock);
    return -1;
  }
  int flags = fcntl(g.sock, F_GETFD);
  if (flags < 0) {
    std::perror("KRT::Open() : could not fetch socket flags");
    flags = 0;
  }
  if (fcntl(g.sock, F_SETFD, flags | FD_CLOEXEC) < 0)
    std::perror("KRT::Open() : could not set socket to close-on-exec");

  Command greeting;
  g.hungUp = false;
  if (!ReadFully(slot, &greeting, sizeof greeting, kGreetingWaitMs)) {
    std::perror("KRT::Open() : trying to read from krt socket");
    ShutAndClose(g.sock);
    return -1;
  }
  if (greeting.opcode != KRT_ACCEPTED) {
    if (greeting.opcode == KRT_TOO_MANY_CLIENTS)
      std::fprintf(stderr, "KRT::Open() : 'too many clients' could not connect\n");
    else
      std::fprintf(stderr, "KRT::Open() : 'bad operation mode' could not connect\n");
    ShutAndClose(g.sock);
    return -1;
  }
  flags = fcntl(g.sock, F_GETFL);
  if (flags < 0) {
    std::perror("KRT::Open() : could not fetch socket flags");
    flags = 0;
  }
  if (fcntl(g.sock, F_SETFL, flags | O_NONBLOCK) < 0)
    std::perror("KRT::Open() : could not set socket to non-blocking");

  ++groups;
  belegt[slot] = 1;
  loggedOn[slot] = 0;
  return g.sock;
}

int KRT::JoinGroup(int sock, const char* mcAddr, int mcPort, unsigned char TTL, int Bwidth,
                   char SClass, bool SOrdering, bool LJoin, bool SData) {
  int slot = position(sock);
  if (slot < 0) {
    std::fprintf(stderr, "KRT::JoinGroup() : BAD_SOCKET_DESC\n");
    return 0;
  }
  LogOnInfo info;
  std::memset(&info, 0, sizeof info);
  // A dotted IPv4 address has at most 15 characters; a longer one is no group.
  if (!mcAddr || std::strlen(mcAddr) >= sizeof info.multicastAddr) {
    std::fprintf(stderr, "KRT::JoinGroup() : bad group address\n");
    return 0;
  }
  group[slot].LateJoin = LJoin;
  group[slot].SharedData = 0;
  if (WriteKRT(slot, KRT_LOGON, nullptr, 0) < 0) {
    std::fprintf(stderr, "KRT::JoinGroup() : could not write log on command\n");
    return 0;
  }
  std::memcpy(info.multicastAddr, mcAddr, std::strlen(mcAddr));
  info.multicastPort = mcPort;
  info.ttl = TTL;
  info.size = 0;
  info.ServiceClass = SClass;
  info.LateJoin = LJoin;
  info.SourceOrdering = SOrdering;
  info.SharedData = SData;
  info.Bandwidth = Bwidth;
  if (writen(sock, &info, sizeof info) < 0) {
    std::perror("KRT::JoinGroup() : could not write to krt");
    return 0;
  }
  loggedOn[slot] = 1;
  return 1;
}

int KRT::SendFamily(int sock, int opcode, const void* ADU, int ADUSize, const char* name) {
  int slot = position(sock);
  if (slot < 0) {
    std::fprintf(stderr, "KRT::%s() : BAD_SOCKET_DESC\n", name);
    return 0;
  }
  return WriteKRT(slot, opcode, ADU, ADUSize) >= 0 ? 1 : 0;
}

int KRT::Send(int sock, const void* ADU, int ADUSize) {
  return SendFamily(sock, KRT_SEND, ADU, ADUSize, "Send");
}

int KRT::SendDelayedADURequest(int sock, const void* ADU, int ADUSize) {
  return SendFamily(sock, KRT_DELAYED_REQUEST, ADU, ADUSize, "SendDelayedADURequest");
}

int KRT::SendDelayedADUResponse(int sock, const void* ADU, int ADUSize) {
  return SendFamily(sock, KRT_DELAYED_RESPONSE, ADU, ADUSize, "SendDelayedADUResponse");
}

int KRT::DelayedADUResponseNotPossible(int sock, unsigned id) {
  return SendFamily(sock, KRT_DELAYED_NOT_POSSIBLE, nullptr, static_cast<int>(id),
                    "DelayedADUResponseNotPossible");
}

int KRT::DelayedADUResponsePossible(int sock, unsigned id) {
  return SendFamily(sock, KRT_DELAYED_POSSIBLE, nullptr, static_cast<int>(id),
                    "DelayedADUResponsePossible");
}

int KRT::LeaveGroup(int sock) {
  int slot = position(sock);
  if (slot < 0) {
    std::fprintf(stderr, "KRT::LeaveGroup() : BAD_SOCKET_DESC\n");
    return 0;
  }
  if (WriteKRT(slot, KRT_LEAVE, nullptr, 0) < 0) {
    std::fprintf(stderr, "KRT::LeaveGroup() : could not write to krt\n");
    return 0;
  }
  loggedOn[slot] = 0;
  return 1;
}

int KRT::Close(int sock) {
  int slot = position(sock);
  if (slot < 0) {
    std::fprintf(stderr, "KRT::Close() : BAD_SOCKET_DESC\n");
    return 0;
  }
  if (loggedOn[slot]) LeaveGroup(sock);
  if (WriteKRT(slot, KRT_CLOSE, nullptr, 0) < 0) {
    std::fprintf(stderr, "KRT::Close() : could not write to krt\n");
    return 0;
  }
  Command confirmation;
  if (!ReadFully(slot, &confirmation, sizeof confirmation, kCloseWaitMs)) {
    std::perror("KRT::Close() : could not read krt socket");
    return 0;
  }
  if (confirmation.opcode != KRT_CLOSE_CONF)
    std::fprintf(stderr, "KRT::Close() : expected close conf ... received %d\n",
                 confirmation.opcode);
  Release(slot);
  return 1;
}

void KRT::Release(int slot) {
  ShutAndClose(group[slot].sock);
  group[slot].sock = -1;
  belegt[slot] = 0;
  loggedOn[slot] = 0;
  --groups;
}

bool KRT::ReadFully(int slot, void* buffer, int n, int timeout_ms) {
  ssize_t got = readn_within(group[slot].sock, buffer, static_cast<size_t>(n), timeout_ms);
  if (got == n) return true;
  if (got >= 0) {
    // End of stream, possibly in the middle: the daemon has gone.
    group[slot].hungUp = true;
    errno = ECONNRESET;
  } else if (errno == ECONNRESET || errno == EPIPE) {
    group[slot].hungUp = true;
  }
  return false;
}

bool KRT::Discard(int slot, int n) {
  char chunk[4096];
  while (n > 0) {
    int part = n < static_cast<int>(sizeof chunk) ? n : static_cast<int>(sizeof chunk);
    if (!ReadFully(slot, chunk, part, -1)) return false;
    n -= part;
  }
  return true;
}

Indication KRT::ServiceInd(int sock) {
  Indication ind{IND_NOTHING, 0, 0, nullptr, 0};
  int slot = position(sock);
  if (slot < 0) {
    std::fprintf(stderr, "KRT::ServiceInd() : BAD_SOCKET_DESC\n");
    return ind;
  }
  Command command;
  if (!ReadFully(slot, &command, sizeof command, -1)) {
    std::perror("KRT::ServiceInd() : could not read krt socket");
    return ind;
  }
  int type;
  switch (command.opcode) {
    case KRT_DATA:
    case KRT_IND_11:
    case KRT_IND_12:
      type = command.opcode == KRT_DATA ? IND_DATA : command.opcode == KRT_IND_11 ? 8 : 9;
      break;
    case KRT_IND_9:
      ind.ServiceType = 7;
      ind.Id = command.id;
      return ind;
    case KRT_CLOSE_CONF:
      ind.ServiceType = 10;
      ind.Id = command.id;
      return ind;
    case KRT_IND_16:
      ind.ServiceType = 12;
      return ind;
    default:
      std::printf("(%d,%u,%d)\n", command.opcode, command.id, command.size);
      std::fflush(stdout);
      std::fprintf(stderr, "KRT::ServiceInd() : unknown opcode\n");
      // Skip its data so that the next command is read from its start.
      if (command.size > 0 && !Discard(slot, command.size))
        std::perror("KRT::ServiceInd() : could not read krt socket");
      return ind;
  }
  if (command.size < 0 || command.size > kKrtMaxData) {
    std::fprintf(stderr, "KRT::ServiceInd() : data size %d does not fit the receive buffer\n",
                 command.size);
    if (command.size > 0 && !Discard(slot, command.size))
      std::perror("KRT::ServiceInd() : could not read krt socket");
    return ind;
  }
  if (!ReadFully(slot, recv_buf, command.size, -1)) {
    std::perror("KRT::ServiceInd() : could not read krt socket");
    return ind;
  }
  ind.ServiceType = type;
  ind.Id = command.id;
  ind.senderIPAddr = command.senderIPAddr;
  ind.Addr = recv_buf;
  ind.Len = command.size;
  return ind;
}

int KRT::WriteKRT(int toHandle, int opcode, const void* ADU, int ADUSize) {
  if (toHandle < 0 || toHandle >= kKrtSlots) return -1;
  Command command;
  std::memset(&command, 0, sizeof command);
  command.opcode = opcode;
  bool with_data = false;
  switch (opcode) {
    case KRT_SEND:
    case KRT_DELAYED_REQUEST:
    case KRT_DELAYED_RESPONSE:
      if (ADUSize < 0 || (ADUSize > 0 && !ADU)) return -1;
      command.size = ADUSize;
      with_data = true;
      break;
    case KRT_DELAYED_NOT_POSSIBLE:
    case KRT_DELAYED_POSSIBLE:
      command.id = static_cast<uint32_t>(ADUSize);
      break;
    case KRT_LOGON:
    case KRT_LEAVE:
    case KRT_CLOSE:
      break;
    default:
      return -1;
  }
  int sock = group[toHandle].sock;
  if (writen(sock, &command, sizeof command) < 0) {
    std::perror("KRT::WriteKRT() : com write failed");
    return -1;
  }
  if (!with_data) return sizeof command;
  if (writen(sock, ADU, ADUSize) < 0) {
    std::perror("KRT::WriteKRT() : data write failed");
    return -1;
  }
  return static_cast<int>(sizeof command) + ADUSize;
}

// Runs inside the fault's signal handler: async-signal-safe calls only.
void ExitHandler(int sig) {
  KRT* krt = krt_pointer;
  if (krt) {
    for (int i = 0; i < kKrtSlots; ++i) {
      if (!krt->belegt[i] || !krt->loggedOn[i]) continue;
      Command leave = {};
      leave.opcode = KRT_LEAVE;
      ssize_t ignored = send(krt->group[i].sock, &leave, sizeof leave, MSG_NOSIGNAL | MSG_DONTWAIT);
      (void)ignored;
      shutdown(krt->group[i].sock, SHUT_RDWR);
      close(krt->group[i].sock);
    }
  }
  static const char message[] = "ExitHandler() : fatal Error, krt has been informed\n";
  ssize_t ignored = write(2, message, sizeof message - 1);
  (void)ignored;
  // The handler was reset on delivery: this ends the program.
  raise(sig);
}
