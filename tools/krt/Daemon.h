// The stand-in for the local multicast transport daemon: serves clients on
// the Unix-domain socket of its port, joins the group that each client logs
// on to and forwards the group's datagrams to it as data indications.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct DaemonSettings {
  int port = 0;
  int greeting = 100;           // KRT_GREETING: the opcode every client is greeted with
  int max_clients = 6;          // KRT_MAX_CLIENTS
  bool confirm_close = true;    // KRT_NO_CLOSE_CONF=1 leaves close commands unanswered
  std::string log_path;         // KRT_LOG: one line per event, in order
  int listen_delay_ms = 0;      // KRT_LISTEN_DELAY_MS: waits this long before making its socket
  // KRT_FAULT: what SIGUSR1 does to every client's stream, for tests of a
  // daemon gone wrong (nothing when empty):
  //   "stall"   a data command for 40 bytes and 20 of them, then silence
  //   "huge"    a data command announcing 10^9 bytes, then silence
  //   "unknown" opcode, id and size 0x41414141, then silence
  //   "garbage" 24 bytes of noise, then silence
  //   "close"   as "stall", then the connection is closed
  // Silence: commands are still read and logged, but nothing more is
  // written to that client (no data units, no close confirmation).
  std::string fault;
};

struct DaemonClient;

class Daemon {
 public:
  explicit Daemon(const DaemonSettings& settings);
  ~Daemon();
  // Serves until SIGINT or SIGTERM; the exit status.
  int Run();

 private:
  bool Listen();
  void Accept();
  // Each returns false when the client is to be dropped.
  bool ReadClient(DaemonClient& client);
  bool Parse(DaemonClient& client);
  bool Flush(DaemonClient& client);
  void LogOn(DaemonClient& client, const char* record);
  void Leave(DaemonClient& client);
  void ReadGroup(DaemonClient& client);
  void InjectFault(DaemonClient& client);
  void Drop(size_t index);
  void Log(const std::string& line);

  DaemonSettings settings_;
  std::string path_;
  int listen_fd_ = -1;
  int log_fd_ = -1;
  std::vector<std::unique_ptr<DaemonClient>> clients_;
};

// A daemon's command as it goes on the wire (the fields not named are 0).
std::string CommandBytes(int opcode, uint32_t id = 0, int size = 0, uint32_t sender = 0);
// Closes the descriptor when it is open and marks it closed.
void CloseFd(int& fd);
// Makes SIGINT, SIGTERM and SIGUSR1 readable on the returned descriptor.
int CatchStopSignals();
// The signal that made that descriptor readable.
int TakeStopSignal(int fd);
// The event log (KRT_LOG): opened for appending, -1 for no path; one line
// an event.
int OpenEventLog(const std::string& path);
void LogEvent(int fd, const std::string& line);
// A listening Unix-domain socket at the path (taking over the file of a
// daemon that is gone), or -1 with a message.
int ListenAt(const std::string& path);
