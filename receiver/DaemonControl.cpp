// Starting and stopping the private transport daemon, found here or on PATH.
#include "receiver/DaemonControl.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "document/ChildReaper.h"
#include "krt/KRT.h"
#include "receiver/AppShell.h"
#include "receiver/DaemonPort.h"
#include "receiver/Globals.h"

pid_t DaemonPid = kNoDaemon;

namespace {

// A daemon that ends before the receiver (killed, or crashed) is reaped at
// once rather than left a zombie; its id is then never signalled again.
WatchedChild daemon_child;

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string SearchPath(const char* name, int mode) {
  const char* value = std::getenv("PATH");
  std::string path = value ? value : "";
  size_t start = 0;
  for (;;) {
    size_t end = path.find(':', start);
    std::string candidate =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/" +
        name;
    if (access(candidate.c_str(), mode) == 0 && IsRegularFile(candidate)) return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// The directory of the running program ("" when it cannot be told): an
// installed program finds the daemon installed beside it, whatever PATH
// holds.
std::string ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? "" : program.substr(0, slash + 1);
}

// The daemon's program: beside the running program, then in ".", then in
// PATH ("" for none).
std::string FindDaemonProgram() {
  const std::string beside = ProgramDirectory() + "krt";
  if (beside != "krt" && access(beside.c_str(), X_OK) == 0 && IsRegularFile(beside))
    return beside;
  return FindInPath("krt");
}

// The daemon's program was not found: ask for its directory.
std::string AskForDirectory(const std::string& tried) {
  if (!TheAppShell) return "";
  return TheAppShell->Prompt("ERROR", "ERROR!\n\nkrt not found!\n", tried.c_str());
}

}  // namespace

void AddToPath(const char* directory) {
  if (!directory) return;
  const char* value = std::getenv("PATH");
  std::string path = std::string(directory) + ":" + (value ? value : "");
  setenv("PATH", path.c_str(), 1);
}

std::string FindInPath(const char* name) { return SearchPath(name, X_OK); }

std::string FindReadableInPath(const char* name) { return SearchPath(name, R_OK); }

pid_t StartKRT(int* port) {
  // Claimed, so that a receiver started at the same time takes another.
  const int free_port = ClaimDaemonPort(*port);
  if (free_port < 0) {
    std::fprintf(stderr, "StartKRT() : no free krt port from %d\n", *port);
    return kNoDaemon;
  }
  if (free_port != *port) {
    std::fprintf(stderr, "StartKRT() : switching krt port from %d %d", *port, free_port);
    *port = free_port;
  }
  std::string port_text = std::to_string(*port);

  AddToPath(".");
  std::string tried = ".";
  std::string program;
  for (;;) {
    program = FindDaemonProgram();
    if (!program.empty()) break;
    std::string answer = AskForDirectory(tried);
    if (answer.empty()) return kNoDaemon;
    AddToPath(answer.c_str());
    tried = answer;
  }

  std::fflush(nullptr);  // the child must not write our buffered output again
  pid_t pid;
  {
    ChildReaper::Hold hold;  // watched before it can end
    pid = fork();
    if (pid < 0) return kNoDaemon;
    if (pid == 0) {
      signal(SIGINT, SIG_DFL);
      signal(SIGPIPE, SIG_DFL);  // an ignored signal would stay ignored across exec
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      execl(program.c_str(), "krt", "-p", port_text.c_str(), static_cast<char*>(nullptr));
      static const char message[] = "call to krt failed\n";
      ssize_t ignored = write(2, message, sizeof message - 1);
      (void)ignored;
      _exit(0);
    }
    daemon_child.pid = pid;
    daemon_child.ended = 0;
    ChildReaper::Watch(&daemon_child);
    // Known at once, so that an ending during the wait below stops it.
    DaemonPid = pid;
  }
  // Time for the daemon to make its socket; a daemon that ends first (its
  // port served by another) is not waited for.
  WaitForDaemonSocket(*port, pid, kDaemonStartMs);
  return pid;
}

int StopKRT(pid_t pid) {
  if (pid <= 0) return 0;
  if (pid == daemon_child.pid && DaemonEnded(nullptr)) return 0;
  int result = kill(pid, SIGINT);
  if (result != 0) std::fprintf(stderr, "StopKRT() : could not stop krt\n");
  return result;
}

void StopDaemonFromSignal() {
  if (daemon_child.pid > 0 && !daemon_child.ended) kill(daemon_child.pid, SIGINT);
}

bool DaemonEnded(int* status) {
  ChildReaper::ReapEnded();
  if (!daemon_child.ended) return false;
  if (status) *status = daemon_child.status;
  return true;
}
