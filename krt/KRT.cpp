// The transport client: log-on, indications read without waiting, leave and close.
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

// What the socket holds, up to n bytes, without waiting: > 0 bytes, 0 at
// the end of the stream, -1 with errno (EAGAIN when nothing is there).
ssize_t TakeWaiting(int sock, void* buffer, size_t n) {
  for (;;) {
    ssize_t got = recv(sock, buffer, n, MSG_DONTWAIT);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// What one call drops at most of data the client cannot take.
constexpr size_t kDropPerCall = 1 << 20;

// Dates the bytes that came since the last look. The clock is read once
// the socket has been found empty after bytes came, not for each receive:
// the time of the last byte, as far as the client can tell.
void DateLastBytes(ReceivedBytes& r) {
  if (!r.fresh) return;
  r.lastByteMs = NowMs();
  r.fresh = false;
}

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
    ResetReceived(i);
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
  g.lost = false;
  ResetReceived(slot);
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
  if (!FinishPartial(slot)) {
    if (group[slot].lost)
      std::perror("KRT::Close() : could not read krt socket");
    else
      std::fprintf(stderr, "KRT::Close() : an indication is incomplete: no confirmation is read\n");
    return 0;
  }
  Command confirmation;
  if (!ReadCommand(slot, confirmation, kCloseWaitMs)) {
    std::perror("KRT::Close() : could not read krt socket");
    return 0;
  }
  if (confirmation.opcode != KRT_CLOSE_CONF)
    std::fprintf(stderr, "KRT::Close() : expected close conf ... received %d\n",
                 confirmation.opcode);
  Release(slot);
  return 1;
}

bool KRT::FinishPartial(int slot) {
  KRTGroup& g = group[slot];
  // What has come of its rest is taken; the rest that has not come is not
  // waited for, since a daemon that stopped may never send it. A whole
  // indication at head is no partial one: its command is the next one.
  if (!g.lost && Pending(slot) && !CanTake(slot)) {
    Indication dropped{IND_NOTHING, 0, 0, nullptr, 0};
    if (ReadIndication(slot, dropped) == Step::kWaiting) return false;
  }
  if (g.lost) {
    errno = ECONNRESET;
    return false;
  }
  return g.in.dropLeft == 0;
}

bool KRT::ReadCommand(int slot, Command& c, int timeout_ms) {
  ReceivedBytes& r = group[slot].in;
  int have = r.tail - r.head;
  if (have > static_cast<int>(sizeof c)) have = sizeof c;
  std::memcpy(&c, r.bytes + r.head, static_cast<size_t>(have));
  r.head += have;
  return have == static_cast<int>(sizeof c) ||
         ReadFully(slot, reinterpret_cast<char*>(&c) + have, static_cast<int>(sizeof c) - have,
                   timeout_ms);
}

void KRT::Release(int slot) {
  ShutAndClose(group[slot].sock);
  group[slot].sock = -1;
  group[slot].lost = false;
  ResetReceived(slot);
  belegt[slot] = 0;
  loggedOn[slot] = 0;
  --groups;
}

bool KRT::ReadFully(int slot, void* buffer, int n, int timeout_ms) {
  ssize_t got = readn_within(group[slot].sock, buffer, static_cast<size_t>(n), timeout_ms);
  if (got == n) return true;
  if (got >= 0) {
    // End of stream, possibly in the middle: the daemon has gone.
    group[slot].lost = true;
    errno = ECONNRESET;
  } else if (errno == ECONNRESET || errno == EPIPE) {
    group[slot].lost = true;
  }
  return false;
}

Indication KRT::ServiceInd(int sock) {
  Indication ind{IND_NOTHING, 0, 0, nullptr, 0};
  int slot = position(sock);
  if (slot < 0) {
    std::fprintf(stderr, "KRT::ServiceInd() : BAD_SOCKET_DESC\n");
    return ind;
  }
  // A lost stream has been reported once; it is not read again.
  if (!group[slot].lost) ReadIndication(slot, ind);
  return ind;
}

bool KRT::WholeWaiting(int sock) {
  int slot = position(sock);
  return slot >= 0 && !group[slot].lost && CanTake(slot);
}

bool KRT::Pending(int slot) const {
  const ReceivedBytes& r = group[slot].in;
  return r.tail > r.head || r.dropLeft > 0;
}

bool KRT::CanTake(int slot) {
  const ReceivedBytes& r = group[slot].in;
  const int have = r.tail - r.head;
  if (r.dropLeft > 0) return have > 0;
  if (have < static_cast<int>(sizeof(Command))) return false;
  Command c;
  std::memcpy(&c, r.bytes + r.head, sizeof c);
  switch (c.opcode) {
    case KRT_DATA:
    case KRT_IND_11:
    case KRT_IND_12:
      // Data the client cannot take is dropped as it comes, from its command on.
      return c.size < 0 || c.size > kKrtMaxData ||
             have >= static_cast<int>(sizeof c) + c.size;
    default:
      return true;
  }
}

KRT::Step KRT::ReadIndication(int slot, Indication& ind) {
  KRTGroup& g = group[slot];
  ReceivedBytes& r = g.in;
  size_t dropped_now = 0;
  for (;;) {
    if (r.dropLeft > 0) {
      long long n = r.tail - r.head;
      if (n > r.dropLeft) n = r.dropLeft;
      r.head += static_cast<int>(n);
      r.dropLeft -= n;
      dropped_now += static_cast<size_t>(n);
      if (r.dropLeft == 0) return Step::kComplete;
    } else if (r.tail - r.head >= static_cast<int>(sizeof(Command))) {
      Command c;
      std::memcpy(&c, r.bytes + r.head, sizeof c);
      Step step = TakeCommand(slot, c, ind);
      if (step != Step::kWaiting) return step;
      if (r.dropLeft > 0) continue;  // what is there of its data goes at once
    }
    // Nothing whole is there: what the socket holds is received behind the
    // start of the indication, which moves to the front first.
    if (r.head == r.tail) {
      r.head = r.tail = 0;
    } else if (r.head > 0) {
      std::memmove(r.bytes, r.bytes + r.head, static_cast<size_t>(r.tail - r.head));
      r.tail -= r.head;
      r.head = 0;
    }
    // Data that is only dropped can be far longer than any indication: the
    // main loop gets its turn between pieces of it.
    if (dropped_now >= kDropPerCall) return WaitOrLose(slot);
    // Never empty here: a full buffer holds a whole indication at head.
    const size_t room = sizeof r.bytes - static_cast<size_t>(r.tail);
    ssize_t got = TakeWaiting(g.sock, r.bytes + r.tail, room);
    if (got > 0) {
      r.tail += static_cast<int>(got);
      r.fresh = true;
      continue;
    }
    if (got == 0) {
      errno = ECONNRESET;  // the daemon has closed its end
      std::perror("KRT::ServiceInd() : could not read krt socket");
      return LoseStream(slot);
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      std::perror("KRT::ServiceInd() : could not read krt socket");
      return LoseStream(slot);
    }
    return WaitOrLose(slot);
  }
}

KRT::Step KRT::WaitOrLose(int slot) {
  ReceivedBytes& r = group[slot].in;
  if (!Pending(slot)) return Step::kWaiting;
  // Bytes came just now: the wait starts from them.
  if (r.fresh) {
    DateLastBytes(r);
    return Step::kWaiting;
  }
  if (NowMs() - r.lastByteMs < kPartialIndicationMs) return Step::kWaiting;
  std::fprintf(stderr,
               "KRT::ServiceInd() : the daemon stopped inside an indication: its stream is lost\n");
  return LoseStream(slot);
}

KRT::Step KRT::TakeCommand(int slot, const Command& c, Indication& ind) {
  ReceivedBytes& r = group[slot].in;
  switch (c.opcode) {
    case KRT_DATA:
    case KRT_IND_11:
    case KRT_IND_12: {
      if (c.size < 0) return ImpossibleCommand(slot, c);
      if (c.size > kKrtMaxData) {
        std::fprintf(stderr, "KRT::ServiceInd() : data size %d does not fit the receive buffer\n",
                     c.size);
        r.head += static_cast<int>(sizeof c);
        r.dropLeft = c.size;
        return Step::kWaiting;
      }
      // Only a size within the buffer's is added: the daemon's word may be
      // anything up to INT_MAX.
      const int whole = static_cast<int>(sizeof c) + c.size;
      if (r.tail - r.head < whole) return Step::kWaiting;
      const char* data = r.bytes + r.head + sizeof c;
      if (!lent) std::memcpy(recv_buf, data, static_cast<size_t>(c.size));
      ind.ServiceType = c.opcode == KRT_DATA ? IND_DATA : c.opcode == KRT_IND_11 ? 8 : 9;
      ind.Id = c.id;
      ind.senderIPAddr = c.senderIPAddr;
      ind.Addr = lent ? data : recv_buf;
      ind.Len = c.size;
      r.head += whole;
      return Step::kComplete;
    }
    case KRT_IND_9:
    case KRT_CLOSE_CONF:
      ind.ServiceType = c.opcode == KRT_IND_9 ? 7 : 10;
      ind.Id = c.id;
      r.head += static_cast<int>(sizeof c);
      return Step::kComplete;
    case KRT_IND_16:
      ind.ServiceType = 12;
      r.head += static_cast<int>(sizeof c);
      return Step::kComplete;
    default:
      // No indication is larger than the receive buffer: an unknown command
      // announcing more is noise, and nothing after it can be trusted.
      if (c.size < 0 || c.size > kKrtMaxData) return ImpossibleCommand(slot, c);
      std::printf("(%d,%u,%d)\n", c.opcode, c.id, c.size);
      std::fflush(stdout);
      std::fprintf(stderr, "KRT::ServiceInd() : unknown opcode\n");
      // Its data is dropped, so that the next command is read from its start.
      r.head += static_cast<int>(sizeof c);
      r.dropLeft = c.size;
      return c.size == 0 ? Step::kComplete : Step::kWaiting;
  }
}

KRT::Step KRT::ImpossibleCommand(int slot, const Command& c) {
  std::fprintf(stderr, "KRT::ServiceInd() : (%d,%u,%d) cannot be a command: the stream is lost\n",
               c.opcode, c.id, c.size);
  return LoseStream(slot);
}

KRT::Step KRT::LoseStream(int slot) {
  group[slot].lost = true;
  ResetReceived(slot);
  // The daemon learns at once that nothing more is read.
  shutdown(group[slot].sock, SHUT_RDWR);
  return Step::kLost;
}

void KRT::ResetReceived(int slot) {
  ReceivedBytes& r = group[slot].in;
  r.head = r.tail = 0;
  r.dropLeft = 0;
  r.fresh = false;
  r.lastByteMs = -1;
}

bool KRT::StreamLost(int sock) {
  int slot = position(sock);
  return slot >= 0 && group[slot].lost;
}

int KRT::PartialWaitLeftMs(int sock) {
  int slot = position(sock);
  // Whole indications before it are taken first, and it is judged then.
  if (slot < 0 || group[slot].lost || !Pending(slot) || CanTake(slot)) return -1;
  ReceivedBytes& r = group[slot].in;
  DateLastBytes(r);
  long long left = r.lastByteMs + kPartialIndicationMs - NowMs();
  return left > 0 ? static_cast<int>(left) : 0;
}

void KRT::Abandon(int sock) {
  int slot = position(sock);
  if (slot >= 0) Release(slot);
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
