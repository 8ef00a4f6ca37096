// The daemon stand-in as tests use it: where it is, and its event log
// (the file named by KRT_LOG, one line per event: "start PID PORT",
// "connect", "logon ADDR PORT TTL CLASS LJ SO SD BW", "joined", "forward N",
// "drop N", "leave", "close", "fault KIND", "signal N", ...).
#pragma once
#include <string>
#include <vector>

// The stand-in program (TAVO_TOOLS_DIR/krt/krt).
std::string KrtStandIn();
std::vector<std::string> DaemonLogLines(const std::string& log_path);
// Waits until a line that starts with the text is in the log.
bool WaitForDaemonLog(const std::string& log_path, const std::string& text, int timeout_ms);
// Index of the first log line that starts with text, after index from; -1
// when there is none.
long LineIndex(const std::vector<std::string>& lines, const std::string& text, long from = -1);
// The process id and port of the last start in the log; false when none.
bool LoggedDaemonStart(const std::string& log_path, int* pid, int* port);
// Sends the signal to every stand-in that the log says was started and
// still runs.
void SignalLoggedDaemons(const std::string& log_path, int sig);
// Ends (SIGTERM) every stand-in that the log says was started and still runs.
void StopLoggedDaemons(const std::string& log_path);
// Has the logged stand-ins inject the fault that their KRT_FAULT names
// (see tools/krt/Daemon.h) into every client's stream; true once the log
// says it was done.
bool InjectDaemonFault(const std::string& log_path, int timeout_ms = 5000);
