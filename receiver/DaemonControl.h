// Starting and stopping the receiver's private transport daemon, and the
// search for its program.
#pragma once
#include <sys/types.h>

#include <string>

// No daemon was started.
constexpr pid_t kNoDaemon = -1;

// The started daemon, or kNoDaemon.
extern pid_t DaemonPid;

// How long a started daemon has to make its socket.
constexpr int kDaemonStartMs = 3000;

// Starts "krt -p PORT" on the first port from *port upwards that has no
// socket file and that no other receiver has claimed (ClaimDaemonPort),
// writing that port back, and waits until the daemon's socket is there (at
// most kDaemonStartMs). The program is looked for beside the running
// program, then in "." and PATH. Asks for the program's directory when
// the search does not find it. Returns the daemon's process id, or kNoDaemon
// when the user gave up or no process could be made.
pid_t StartKRT(int* port);
// Sends SIGINT to the daemon; the result of the signal call. Never signals
// anything for kNoDaemon (or any id below 1), nor a daemon that has ended:
// that one was reaped when it ended, and its id may be another's by now.
int StopKRT(pid_t pid);
// StopKRT for the daemon last started, safe in a signal handler.
void StopDaemonFromSignal();
// Whether the daemon last started has ended (and was reaped); its wait
// status then goes to *status.
bool DaemonEnded(int* status);

// Puts the directory in front of PATH (nothing for null).
void AddToPath(const char* directory);
// "entry/name" for the first PATH entry holding an executable regular file
// of that name, an empty entry standing for "" (so "/name"); "" for none.
std::string FindInPath(const char* name);
// As FindInPath, for a readable regular file.
std::string FindReadableInPath(const char* name);
