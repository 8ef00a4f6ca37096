// The group connection: its sockets, the daemon's units in bounded batches, the datagrams.
#include "receiver/GroupSession.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "document/TavoPageList.h"
#include "base/MonotonicClock.h"
#include "krt/KRT.h"
#include "receiver/DaemonControl.h"
#include "receiver/DaemonPort.h"
#include "receiver/Dispatch.h"
#include "receiver/Globals.h"
#include "receiver/HeapPages.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"
#include "receiver/SessionEnd.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

// Hands a copy of exactly length bytes to a dispatcher entry.
void HandOn(const char* data, int length, void (*entry)(const unsigned char*, size_t)) {
  size_t n = static_cast<size_t>(length);
  std::unique_ptr<unsigned char[]> block(new unsigned char[n]);
  std::memcpy(block.get(), data, n);
  entry(block.get(), n);
}

}  // namespace

GroupSession::GroupSession(const char* address_, int port_, unsigned char ttl_, int daemonPort_)
    : daemonPort(daemonPort_),
      address(address_ ? address_ : ""),
      hasAddress(address_ != nullptr),
      port(port_),
      ttl(ttl_) {
  std::memset(datagram, 0, sizeof datagram);
  std::memset(&bindAddress, 0, sizeof bindAddress);
  std::memset(&membership, 0, sizeof membership);
  interfaceAddress.s_addr = htonl(INADDR_ANY);
  groupAddress.s_addr = 0;
}

void GroupSession::Open() {
  if (hasAddress) DaemonPid = StartKRT(&daemonPort);
  EndIfSignalled();
  daemonSocket = TheKRT.Open(daemonPort);
  if (daemonSocket == -1) EndSession(1);
  // Only the daemon started here: another one at its socket may stop with
  // its own receiver at any time.
  if (DaemonPid != kNoDaemon && !PeerIsProcess(daemonSocket, DaemonPid)) {
    std::fprintf(stderr, "krt on port %d is not the daemon this program started\n", daemonPort);
    TheKRT.Abandon(daemonSocket);
    daemonSocket = -1;
    EndSession(1);
  }
  if (!TheKRT.JoinGroup(daemonSocket, address.c_str(), port, ttl, 128000, 'A', true, true,
                        false))
    EndSession(1);
  OpenMulticastSocket();
}

void GroupSession::OpenMulticastSocket() {
  groupAddress.s_addr = inet_addr(address.c_str());
  multicastSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (multicastSocket < 0) Fail("socket");
  std::memset(&bindAddress, 0, sizeof bindAddress);
  bindAddress.sin_family = AF_INET;
  bindAddress.sin_addr.s_addr = htonl(INADDR_ANY);
  bindAddress.sin_port = htons(static_cast<uint16_t>(port + 2));
  addressLength = sizeof bindAddress;
  interfaceAddress.s_addr = htonl(INADDR_ANY);
  int on = 1;
  if (setsockopt(multicastSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) < 0)
    Fail("setsockopt REUSEPORT");
  if (bind(multicastSocket, reinterpret_cast<sockaddr*>(&bindAddress), sizeof bindAddress) < 0)
    Fail("bind");
  membership.imr_multiaddr = groupAddress;
  membership.imr_interface = interfaceAddress;
  if (setsockopt(multicastSocket, IPPROTO_IP, IP_ADD_MEMBERSHIP, &membership,
                 sizeof membership) < 0)
    Fail("setsockopt add membership");
  if (setsockopt(multicastSocket, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) < 0)
    Fail("setsockopt ttl");
  unsigned char loop = 0;
  if (setsockopt(multicastSocket, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) < 0)
    Fail("setsockopt loop");
  int flags = fcntl(multicastSocket, F_GETFL);
  if (flags < 0 || fcntl(multicastSocket, F_SETFL, flags | O_NONBLOCK) < 0)
    std::fprintf(stderr, "Error in fcntl\n");
}

int GroupSession::ReadIndication() {
  Indication ind = TheKRT.ServiceInd(daemonSocket);
  // An indication that the client drops gives nothing, but those behind it
  // may be whole already.
  tookIndication = ind.ServiceType != IND_NOTHING || TheKRT.WholeWaiting(daemonSocket);
  if (ind.ServiceType != IND_DATA) return 0;
  lastData = ind.Addr;
  lastLength = ind.Len;
  return 1;
}

int GroupSession::ReceiveDatagram() {
  socklen_t length = sizeof bindAddress;
  receiveResult = static_cast<int>(recvfrom(multicastSocket, datagram, sizeof datagram, 0,
                                            reinterpret_cast<sockaddr*>(&bindAddress), &length));
  lastLength = receiveResult;
  if (receiveResult < 0) {
    // A readiness that turned out empty, or a signal: nothing arrived.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    Fail("recvfrom");
  }
  return receiveResult > 0 ? 1 : 0;
}

void GroupSession::WatchDaemon(XtAppContext app) {
  appContext = app;
  daemonInput = XtAppAddInput(app, daemonSocket, reinterpret_cast<XtPointer>(XtInputReadMask),
                              DaemonInputCB, nullptr);
}

void GroupSession::Close() {
  // A lost stream has no one to answer the leave and close commands.
  if (daemonSocket >= 0) {
    TheKRT.LeaveGroup(daemonSocket);
    TheKRT.Close(daemonSocket);
  }
  StopKRT(DaemonPid);
}

bool GroupSession::DaemonGone() { return daemonSocket < 0 || TheKRT.StreamLost(daemonSocket); }

void GroupSession::DropDaemon() {
  if (daemonSocket < 0) return;
  // A closed socket must not stay in the main loop's watch.
  if (daemonInput) XtRemoveInput(daemonInput);
  daemonInput = 0;
  if (partialTimer) XtRemoveTimeOut(partialTimer);
  partialTimer = 0;
  if (drainTimer) XtRemoveTimeOut(drainTimer);
  drainTimer = 0;
  TheKRT.Abandon(daemonSocket);
  daemonSocket = -1;
}

namespace {

void PartialTimerCB(XtPointer, XtIntervalId*) {
  TheGroupSession->partialTimer = 0;
  DrainDaemon();
}

void DrainTimerCB(XtPointer, XtIntervalId*) {
  TheGroupSession->drainTimer = 0;
  DrainDaemon();
}

}  // namespace

void GroupSession::WatchReceivedIndications() {
  const bool waiting = daemonSocket >= 0 && TheKRT.WholeWaiting(daemonSocket);
  if (waiting && !drainTimer && appContext)
    drainTimer = XtAppAddTimeOut(appContext, 0, DrainTimerCB, nullptr);
  else if (!waiting && drainTimer) {
    XtRemoveTimeOut(drainTimer);
    drainTimer = 0;
  }
}

void GroupSession::WatchPartialIndication() {
  if (!appContext || partialTimer || daemonSocket < 0) return;
  int left = TheKRT.PartialWaitLeftMs(daemonSocket);
  // A little late rather than early; an early look would only set it again.
  if (left >= 0)
    partialTimer = XtAppAddTimeOut(appContext, static_cast<unsigned long>(left) + 10,
                                   PartialTimerCB, nullptr);
}

bool HandleDaemonData() {
  if (!TheGroupSession->ReadIndication()) return TheGroupSession->tookIndication;
  // A unit read by a main loop nested in another unit's dispatch (a
  // dialog) is copied: the next read of its connection would overwrite it.
  if (TheKRT.lent) {
    HandOn(TheGroupSession->lastData, TheGroupSession->lastLength, DispatchMessage);
    return true;
  }
  // Otherwise dispatched where the transport put it, which no read touches
  // until the dispatch is over. A main loop nested in the dispatch is not
  // woken by the socket for indications received already: a timer takes
  // them there.
  GroupSession* session = TheGroupSession;
  if (!session->drainTimer) session->WatchReceivedIndications();
  TheKRT.lent = true;
  DispatchMessage(reinterpret_cast<const unsigned char*>(TheGroupSession->lastData),
                  static_cast<size_t>(TheGroupSession->lastLength));
  TheKRT.lent = false;
  return true;
}

namespace {

// What one wake-up handles at most, so that the window stays responsive
// under a flood: a number of units and a span of time, the time looked at
// after every few units (a unit takes microseconds; reading the clock for
// each would cost a share of them).
constexpr int kUnitsPerWakeUp = 256;
constexpr double kWakeUpSeconds = 0.02;
constexpr int kUnitsPerClockLook = 16;
constexpr int kDatagramsPerWakeUp = 256;

// The main loop serves one X event between two batches of input, and a
// click takes several: under a flood it would wait for as many batches.
// After a batch that stopped at its bound, the window's events that have
// come meanwhile are served before the next one.
void ServeWindowEventsNow() {
  ServeWindowEvents(TheGroupSession->appContext,
                    DrawingAreaWidget ? XtDisplay(DrawingAreaWidget) : nullptr,
                    TheGroupSession->windowEvents);
}

// Each batch indexes its own objects (IndexArrivals); what is left after
// units have stopped coming for a while (a page shown afresh, say) is
// indexed a piece per timer call, and then the heap ahead is faulted in.
constexpr unsigned long kQuietMs = 100;
constexpr size_t kIndexedPerCall = 4096;
double lastDrain = 0;

void IndexWhenQuiet(XtPointer, XtIntervalId*) {
  GroupSession* session = TheGroupSession;
  session->indexTimer = 0;
  const double quietMs = (MonotonicSeconds() - lastDrain) * 1000;
  unsigned long wait;
  if (quietMs < kQuietMs)
    wait = kQuietMs - static_cast<unsigned long>(quietMs);
  else if (!IndexShownPage(kIndexedPerCall) ||
           !IndexNumbersOf(TheDocument ? TheDocument->CurrentPage() : nullptr, kIndexedPerCall))
    wait = 1;
  else {
    TouchHeapAhead();
    return;
  }
  session->indexTimer = XtAppAddTimeOut(session->appContext, wait, IndexWhenQuiet, nullptr);
}

}  // namespace

void DrainDaemon() {
  if (TheGroupSession->daemonSocket < 0) return;
  // Every indication that is already there, in order, with one flush at
  // the end of the batch. The client never waits: an incomplete indication
  // is left for a later wake-up.
  BeginDrawingBatch();
  const double start = MonotonicSeconds();
  bool more = true;  // the batch stops at its bound, not because all is read
  for (int handled = 0; handled < kUnitsPerWakeUp; ++handled) {
    // A read that finds nothing whole is the end of what is there: no
    // look at the socket between units. The client receives in bulk, so
    // that most units take no system call at all.
    const bool took = HandleDaemonData();
    // The client has reported the lost stream; keep showing the document.
    if (TheGroupSession->DaemonGone()) {
      TheGroupSession->DropDaemon();
      more = false;
      break;
    }
    if (!took) {
      more = false;
      break;
    }
    if (handled % kUnitsPerClockLook == kUnitsPerClockLook - 1 &&
        MonotonicSeconds() - start > kWakeUpSeconds)
      break;
  }
  EndDrawingBatch();
  IndexArrivals();
  AdviseGrownHeap();
  // What the batch left whole in the client's buffer, the socket does not
  // announce.
  TheGroupSession->WatchReceivedIndications();
  TheGroupSession->WatchPartialIndication();
  lastDrain = MonotonicSeconds();
  if (TheGroupSession->appContext && !TheGroupSession->indexTimer)
    TheGroupSession->indexTimer =
        XtAppAddTimeOut(TheGroupSession->appContext, kQuietMs, IndexWhenQuiet, nullptr);
  if (more) ServeWindowEventsNow();
}

void DaemonInputCB(XtPointer, int*, XtInputId*) { DrainDaemon(); }

void MulticastInputCB(XtPointer, int*, XtInputId*) {
  for (int i = 0; i < kDatagramsPerWakeUp; ++i) {
    int got = TheGroupSession->ReceiveDatagram();
    if (TheGroupSession->receiveResult < 0) return;  // nothing more waiting
    if (got && static_cast<size_t>(TheGroupSession->lastLength) >= kPointerDatagramLength)
      HandOn(TheGroupSession->datagram, TheGroupSession->lastLength, HandlePointerDatagram);
  }
  ServeWindowEventsNow();
}
