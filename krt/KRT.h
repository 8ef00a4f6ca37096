// The client of the local multicast transport daemon: connects to the
// daemon's Unix-domain socket, logs on to a group, receives indications and
// leaves and closes again. Up to six daemon connections at once; each is
// named by its socket descriptor.
#pragma once
#include <cstdint>

#include "krt/Records.h"

// What ServiceInd returns (in memory only).
struct Indication {
  int ServiceType;        // 5 = nothing usable, 3 = a data unit of the group
  uint32_t Id;
  uint32_t senderIPAddr;
  const char* Addr;       // into recv_buf (see lent), valid until the next indication
  int Len;
};

enum IndicationType {
  IND_NOTHING = 5,
  IND_DATA = 3,
};

constexpr int kKrtSlots = 6;
// Bounded waits for the daemon's greeting and close confirmation. A daemon
// on the same host confirms at once; Quit must not hang on one that does
// not.
constexpr int kGreetingWaitMs = 10000;
constexpr int kCloseWaitMs = 400;
// A daemon that sends nothing more for this long while an indication is
// incomplete has stopped, and the stream is lost. Counted from the last
// byte that came, so that a slow daemon on a loaded machine, however long it
// takes over one indication, is not taken for a lost one.
constexpr int kPartialIndicationMs = 3000;
// What one receive takes at most: many indications at once under a flood,
// and always room for a whole one of the largest size.
constexpr int kKrtReadBuffer = 64 * 1024;
static_assert(kKrtReadBuffer >= 2 * (24 + kKrtMaxData), "");

// What has been received from a connection and not taken yet: whole
// indications, then the start of the next one, in bytes[head, tail); or the
// data of an indication that the client cannot take, dropped as it comes.
struct ReceivedBytes {
  int head;
  int tail;
  long long dropLeft;   // data bytes still to be dropped; > 0 while dropping
  bool fresh;           // bytes came since lastByteMs was taken
  long long lastByteMs;  // monotonic time by which the last bytes had come
  char bytes[kKrtReadBuffer];
};

struct KRTGroup {
  int sock;
  int32_t LateJoin;
  int32_t SharedData;
  char path_name[64];
  // The stream has ended, or has sent what cannot be a command: nothing
  // more is read from it.
  bool lost;
  ReceivedBytes in;
};

class KRT {
 public:
  KRT();
  ~KRT();
  KRT(const KRT&) = delete;
  KRT& operator=(const KRT&) = delete;

  int allocate();
  int position(int sock);

  int Open(int DaemonPort);
  int JoinGroup(int sock, const char* mcAddr, int mcPort, unsigned char TTL, int Bwidth,
                char SClass, bool SOrdering, bool LJoin, bool SData);
  int Send(int sock, const void* ADU, int ADUSize);
  int SendDelayedADURequest(int sock, const void* ADU, int ADUSize);
  int SendDelayedADUResponse(int sock, const void* ADU, int ADUSize);
  int DelayedADUResponseNotPossible(int sock, unsigned id);
  int DelayedADUResponsePossible(int sock, unsigned id);
  int LeaveGroup(int sock);
  int Close(int sock);
  // Never waits: takes the next whole indication from what has been
  // received, receiving what the socket holds (as much as the buffer takes)
  // when none is whole. A partial indication is kept and completed by later
  // calls (IND_NOTHING until then).
  Indication ServiceInd(int sock);
  // True when the next ServiceInd on the connection can take an indication
  // (or drop one) from what has been received, without the socket: the
  // socket's readiness says nothing of these bytes.
  bool WholeWaiting(int sock);
  static bool ServiceAvailable(int port);
  int WriteKRT(int toHandle, int opcode, const void* ADU, int ADUSize);

  // True once the connection's stream is lost: the daemon closed its end,
  // sent a command that cannot be one, or stopped inside an indication.
  bool StreamLost(int sock);
  // Milliseconds until a partial indication on the connection counts as a
  // stop (0 when it already does) if nothing more comes, or -1 when none is
  // pending or whole ones come before it.
  int PartialWaitLeftMs(int sock);
  // Closes a connection without the leave and close exchange, for a stream
  // that is lost: the socket is shut and closed and the slot freed.
  void Abandon(int sock);

  char recv_buf[kKrtMaxData];
  // Set while the caller still reads the last data unit in recv_buf: a data
  // indication taken meanwhile (a nested main loop) is left where it was
  // received instead, valid until that connection is read again.
  bool lent = false;
  int ErrNo;
  int32_t loggedOn[kKrtSlots];
  KRTGroup group[kKrtSlots];
  int groups;
  int32_t belegt[kKrtSlots];
  char hostInAddr[16];

 private:
  int SendFamily(int sock, int opcode, const void* ADU, int ADUSize, const char* name);
  enum class Step { kComplete, kWaiting, kLost };
  // Takes the next indication of the slot's stream, receiving what the
  // socket holds when what was received has none whole, without waiting;
  // kComplete fills ind (left IND_NOTHING for an indication that is
  // dropped).
  Step ReadIndication(int slot, Indication& ind);
  // The whole command at head: what it means (kWaiting: its data is not all
  // there, or is to be dropped).
  Step TakeCommand(int slot, const Command& c, Indication& ind);
  // The indication at head is whole, or what is there can be dropped.
  bool CanTake(int slot);
  // Nothing more for now: waiting, unless the pending indication is overdue.
  Step WaitOrLose(int slot);
  // A command that no daemon sends: reported, and the stream is lost.
  Step ImpossibleCommand(int slot, const Command& c);
  // Nothing more is read from the slot; the daemon's end is shut down.
  Step LoseStream(int slot);
  void ResetReceived(int slot);
  bool Pending(int slot) const;
  // The rest of an incomplete indication at head, dropped, as far as it is
  // there now: false when it is not whole (or the stream is lost).
  bool FinishPartial(int slot);
  // The next command of the stream, from what was received and then the
  // socket, within the time.
  bool ReadCommand(int slot, Command& c, int timeout_ms);
  // Reads exactly n bytes of a slot's stream; a short read is a failure.
  bool ReadFully(int slot, void* buffer, int n, int timeout_ms);
  void Release(int slot);
};

// The instance the fatal-error handler informs the daemons through.
extern KRT* krt_pointer;

// Segmentation-fault handler: leaves every logged-on group and ends.
void ExitHandler(int sig);

// The receiver's transport client, made before main.
extern KRT TheKRT;
