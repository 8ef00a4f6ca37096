// krt -p PORT: the fed daemon stand-in; KRT_FEED names its feed socket
// (default /tmp/krt_feed_PORT), KRT_LOG its event log.
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/feedkrt/FedDaemon.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "-p") != 0 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: krt -p PORT\n");
    return 2;
  }
  FedDaemonSettings settings;
  settings.port = std::atoi(argv[2]);
  const char* feed = std::getenv("KRT_FEED");
  settings.feed_path = feed && *feed ? feed : "/tmp/krt_feed_" + std::to_string(settings.port);
  if (const char* log = std::getenv("KRT_LOG")) settings.log_path = log;
  // Gone with the receiver that started it, as the real daemon's stand-in.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  FedDaemon daemon(settings);
  return daemon.Run();
}
