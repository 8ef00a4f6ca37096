// The receiver's connection to the multicast group: a private transport
// daemon for the data units, and a UDP socket of its own on the group port
// + 2 for the telepointer datagrams.
#pragma once
#include <X11/Intrinsic.h>
#include <netinet/in.h>

#include <string>

#include "receiver/WindowEvents.h"

class GroupSession {
 public:
  // address may be null: then no daemon is started and the client connects
  // to whatever serves daemonPort.
  GroupSession(const char* address, int port, unsigned char ttl, int daemonPort);

  // Starts the daemon, logs on and opens the multicast socket; ends the
  // program with status 1 when any of that fails.
  void Open();
  void OpenMulticastSocket();
  // 1 when a data unit arrived (lastData, lastLength set), else 0;
  // tookIndication tells whether a whole indication was taken, or more
  // are whole behind the one dropped.
  int ReadIndication();
  // 1 when a datagram of at least one byte arrived, else 0.
  int ReceiveDatagram();
  // Watches the daemon socket in the main loop (DaemonInputCB).
  void WatchDaemon(XtAppContext app);
  // Leaves the group and closes the client, unless the daemon's stream was
  // lost, and stops the daemon.
  void Close();
  // The daemon's stream is lost (it ended, or cannot be followed), or the
  // connection has been dropped for that.
  bool DaemonGone();
  // Closes a lost connection and stops watching it; the window goes on
  // showing what it has.
  void DropDaemon();
  // While an indication is incomplete, a timer looks again when it is due,
  // so that a daemon that stops in the middle is noticed without input.
  void WatchPartialIndication();
  // While the client holds whole indications that it has received, a timer
  // drains them (the socket's readiness does not tell of them).
  void WatchReceivedIndications();

  const char* lastData = nullptr;
  bool tookIndication = false;
  char datagram[500];
  int daemonPort;
  int lastLength = 0;
  int daemonSocket = -1;
  int multicastSocket = -1;
  std::string address;
  bool hasAddress;
  int port;
  unsigned char ttl;
  sockaddr_in bindAddress;
  ip_mreq membership;
  int addressLength = sizeof(sockaddr_in);
  int receiveResult = 0;
  in_addr interfaceAddress;
  in_addr groupAddress;
  XtAppContext appContext = nullptr;
  XtInputId daemonInput = 0;
  XtIntervalId partialTimer = 0;
  XtIntervalId drainTimer = 0;  // drains indications already received
  XtIntervalId indexTimer = 0;  // indexes the page shown once units stop coming
  WindowEventPacing windowEvents;  // the window's events served between batches
};

// Reads one indication and hands its data unit to the dispatcher; false
// when no whole indication was waiting.
bool HandleDaemonData();
// Handles what the daemon has sent, a batch at a time.
void DrainDaemon();
void DaemonInputCB(XtPointer client_data, int* source, XtInputId* id);
void MulticastInputCB(XtPointer client_data, int* source, XtInputId* id);
