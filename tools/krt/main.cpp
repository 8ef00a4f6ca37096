// krt -p PORT: the transport daemon stand-in. Test settings come only from
// the environment (see DaemonSettings).
#include <signal.h>
#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/krt/Daemon.h"

namespace {

int IntSetting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  DaemonSettings settings;
  if (argc != 3 || std::strcmp(argv[1], "-p") != 0 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: krt -p PORT\n");
    return 2;
  }
  settings.port = std::atoi(argv[2]);
  settings.greeting = IntSetting("KRT_GREETING", settings.greeting);
  settings.max_clients = IntSetting("KRT_MAX_CLIENTS", settings.max_clients);
  settings.confirm_close = IntSetting("KRT_NO_CLOSE_CONF", 0) == 0;
  if (const char* log = std::getenv("KRT_LOG")) settings.log_path = log;
  if (const char* fault = std::getenv("KRT_FAULT")) settings.fault = fault;
  settings.listen_delay_ms = IntSetting("KRT_LISTEN_DELAY_MS", 0);
  // The daemon ends with the program that started it, so a receiver that
  // was killed outright leaves no daemon (and socket file) behind.
  // KRT_NO_PARENT_WATCH=1 makes it a daemon that, like a real one, does not
  // know who started it: it ends only when told to.
  if (IntSetting("KRT_NO_PARENT_WATCH", 0) == 0) prctl(PR_SET_PDEATHSIG, SIGTERM);
  Daemon daemon(settings);
  return daemon.Run();
}
