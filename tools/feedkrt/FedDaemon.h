// A daemon stand-in whose stream to the receiver is written by a test:
// it serves one client on the socket of its port, greets it, takes its
// log-on, leave and close commands (answering the close), and passes on
// every byte that the test writes to its feed socket, whatever they are: whole
// indications, half of one, garbage. When the test closes the feed, the
// client's connection is closed. It ends on SIGINT or SIGTERM; a test
// that wants it to die outright kills it.
#pragma once
#include <string>

struct FedDaemonSettings {
  int port = 0;
  std::string feed_path;  // KRT_FEED: where the test connects
  std::string log_path;   // KRT_LOG: "start PID PORT", "connect", "logon ...", "joined",
                          // "feed", "feed closed", "leave", "close", "signal N"
};

class FedDaemon {
 public:
  explicit FedDaemon(const FedDaemonSettings& settings) : settings_(settings) {}
  ~FedDaemon();
  int Run();

 private:
  bool Listen(const std::string& path, int* fd);
  void AcceptClient();
  void AcceptFeed();
  bool ReadClient();
  void ReadFeed();
  bool Flush();
  void DropClient();
  void Log(const std::string& line);

  FedDaemonSettings settings_;
  std::string path_;
  int listen_fd_ = -1, feed_listen_fd_ = -1, client_fd_ = -1, feed_fd_ = -1, log_fd_ = -1;
  std::string in_, out_;
  bool closing_ = false;  // the feed has ended: drop the client once out_ is written
};
