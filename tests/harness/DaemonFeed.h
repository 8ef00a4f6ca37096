// The test's end of the fed daemon stand-in (tools/feedkrt): what is
// written here reaches the receiver as its daemon's stream, byte for byte.
#pragma once
#include <string>
#include <vector>

class DaemonFeed {
 public:
  DaemonFeed() = default;
  ~DaemonFeed() { Close(); }
  DaemonFeed(const DaemonFeed&) = delete;
  DaemonFeed& operator=(const DaemonFeed&) = delete;

  // Connects to the feed socket of the daemon serving the port.
  bool Open(int port, int timeout_ms = 10000);
  // False when not all of the bytes could be written within the time:
  // the receiver has stopped reading its daemon.
  bool Write(const std::string& bytes, int timeout_ms);
  bool WriteUnit(const std::vector<unsigned char>& unit, int timeout_ms);
  // The daemon then closes its connection to the receiver.
  void Close();

 private:
  int fd_ = -1;
  unsigned id_ = 0;
};

// The stand-in program (TAVO_TOOLS_DIR/feedkrt/krt).
std::string FedDaemonProgram();
