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
// A daemon on the same host writes an indication in one go: one that is
// still incomplete this long after its first byte came has stopped, and the
// stream is lost. Counted from the first byte, not from the last, so that a
// trickle cannot hold it open either.
constexpr int kPartialIndicationMs = 3000;

// The indication being read from a connection: its command, then its data
// (kept, or dropped when the client cannot take it).
struct PartialIndication {
  Command command;
  int commandBytes;  // of command read so far
  int dataBytes;     // of the data read or dropped so far
  bool dropping;
  long long startedMs;  // monotonic time of the first byte; < 0 when nothing is pending
  char data[kKrtMaxData];
};

struct KRTGroup {
  int sock;
  int32_t LateJoin;
  int32_t SharedData;
  char path_name[64];
  // The stream has ended, or has sent what cannot be a command: nothing
  // more is read from it.
  bool lost;
  PartialIndication partial;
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
  // Never waits: a partial indication is kept and completed by later calls
  // (IND_NOTHING until then).
  Indication ServiceInd(int sock);
  static bool ServiceAvailable(int port);
  int WriteKRT(int toHandle, int opcode, const void* ADU, int ADUSize);

  // True once the connection's stream is lost: the daemon closed its end,
  // sent a command that cannot be one, or stopped inside an indication.
  bool StreamLost(int sock);
  // Milliseconds until a partial indication on the connection counts as a
  // stop (0 when it already does), or -1 when none is pending.
  int PartialWaitLeftMs(int sock);
  // Closes a connection without the leave and close exchange, for a stream
  // that is lost: the socket is shut and closed and the slot freed.
  void Abandon(int sock);

  char recv_buf[kKrtMaxData];
  // Set while the caller still reads the last data unit in recv_buf: a data
  // indication completed meanwhile (a nested main loop) is left in its
  // connection's buffer instead, valid until that connection is read again.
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
  // Reads what the slot's stream holds towards the pending indication,
  // without waiting; kComplete fills ind.
  Step ReadIndication(int slot, Indication& ind);
  // The command of the pending indication is whole: what it means
  // (kWaiting: its data follows).
  Step TakeCommand(int slot, Indication& ind);
  Step CompleteData(int slot, Indication& ind);
  // Nothing more for now: waiting, unless the pending indication is overdue.
  Step WaitOrLose(int slot);
  // A command that no daemon sends: reported, and the stream is lost.
  Step ImpossibleCommand(int slot);
  // Nothing more is read from the slot; the daemon's end is shut down.
  Step LoseStream(int slot);
  void ResetPartial(int slot);
  // The rest of a pending indication, dropped, as far as it is there now:
  // false when it is not whole (or the stream is lost).
  bool FinishPartial(int slot);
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
