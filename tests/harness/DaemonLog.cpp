#include "tests/harness/DaemonLog.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/harness/Child.h"

std::string KrtStandIn() {
  const char* tools = std::getenv("TAVO_TOOLS_DIR");
  // TAVO_TOOLS_DIR takes precedence over the build directory: with TAVO_TOOLS_DIR=/x the result is
  // /x/krt/krt.
  return std::string(tools ? tools : TAVO_BINARY_DIR "/tools") + "/krt/krt";
}

std::vector<std::string> DaemonLogLines(const std::string& log_path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(log_path));
  // getline drops the newlines, and a last line without a newline is still kept.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool WaitForDaemonLog(const std::string& log_path, const std::string& text, int timeout_ms) {
  // waited counts the sleeps, not the real time taken. The log is checked once more when the
  // timeout is reached, so a timeout of 0 means a single look.
  for (int waited = 0;; waited += 20) {
    for (const std::string& line : DaemonLogLines(log_path))
      if (line.compare(0, text.size(), text) == 0) return true;
    if (waited >= timeout_ms) return false;
    usleep(20000);
  }
}

bool LoggedDaemonStart(const std::string& log_path, int* pid, int* port) {
  bool found = false;
  for (const std::string& line : DaemonLogLines(log_path))
    if (std::sscanf(line.c_str(), "start %d %d", pid, port) == 2) found = true;
  return found;
}

void SignalLoggedDaemons(const std::string& log_path, int sig) {
  for (const std::string& line : DaemonLogLines(log_path)) {
    int pid = 0;
    // Ids of 1 or less are skipped, because kill would give 0 and -1 a meaning for a whole group
    // of processes.
    if (std::sscanf(line.c_str(), "start %d", &pid) != 1 || pid <= 1) continue;
    // Only a process that still is our stand-in, run as "krt" or by its path.
    std::string command = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    // cmdline separates its arguments with NUL bytes, so the program is the text up to the first
    // NUL.
    std::string program = command.substr(0, command.find('\0'));
    const std::string tail = "/krt";
    // For example "krt" and "/opt/t/krt/krt" match, but "krt2" and a bare "/krt" do not.
    if (program == "krt" || (program.size() > tail.size() &&
                             program.compare(program.size() - tail.size(), tail.size(), tail) == 0))
      kill(pid, sig);
  }
}

void StopLoggedDaemons(const std::string& log_path) { SignalLoggedDaemons(log_path, SIGTERM); }

bool InjectDaemonFault(const std::string& log_path, int timeout_ms) {
  SignalLoggedDaemons(log_path, SIGUSR1);
  return WaitForDaemonLog(log_path, "fault ", timeout_ms);
}

long LineIndex(const std::vector<std::string>& lines, const std::string& text, long from) {
  // from + 1 means the default of -1 starts at index 0. Passing in the last result finds the next
  // match.
  for (size_t i = static_cast<size_t>(from + 1); i < lines.size(); ++i)
    if (lines[i].compare(0, text.size(), text) == 0) return static_cast<long>(i);
  return -1;
}
