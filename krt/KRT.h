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
  const char* Addr;       // into recv_buf, valid until the next indication
  int Len;
};

enum IndicationType {
  IND_NOTHING = 5,
  IND_DATA = 3,
};

constexpr int kKrtSlots = 6;
// Bounded waits for the daemon's greeting and close confirmation.
constexpr int kGreetingWaitMs = 10000;
constexpr int kCloseWaitMs = 5000;

struct KRTGroup {
  int sock;
  int32_t LateJoin;
  int32_t SharedData;
  char path_name[64];
  bool hungUp;  // a read met the end of the daemon's stream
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
  Indication ServiceInd(int sock);
  static bool ServiceAvailable(int port);
  int WriteKRT(int toHandle, int opcode, const void* ADU, int ADUSize);

  // True once the daemon has closed its end of this connection.
  bool HungUp(int sock);

  char recv_buf[kKrtMaxData];
  int ErrNo;
  int32_t loggedOn[kKrtSlots];
  KRTGroup group[kKrtSlots];
  int groups;
  int32_t belegt[kKrtSlots];
  char hostInAddr[16];

 private:
  int SendFamily(int sock, int opcode, const void* ADU, int ADUSize, const char* name);
  // Reads exactly n bytes of a slot's stream; a short read is a failure.
  bool ReadFully(int slot, void* buffer, int n, int timeout_ms);
  bool Discard(int slot, int n);
  void Release(int slot);
};

// The instance the fatal-error handler informs the daemons through.
extern KRT* krt_pointer;

// Segmentation-fault handler: leaves every logged-on group and ends.
void ExitHandler(int sig);

// The receiver's transport client, made before main.
extern KRT TheKRT;
