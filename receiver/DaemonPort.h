// The daemon's port as one receiver's own: claimed so that no other
// receiver starts a daemon there, the wait for the daemon's socket, and
// the check that what answers there is the daemon this receiver started.
#pragma once
#include <sys/types.h>

// Claims the first port from `port` upwards that no other receiver has
// claimed and that has no socket file; the claim is held until the program
// ends (it goes with the process, however it ends). The claimed port, or
// -1 when every port up to the largest is taken.
int ClaimDaemonPort(int port);
// Waits until the socket file of the port exists, the daemon (pid) has
// ended, or the wait bound has passed; true for the socket file.
bool WaitForDaemonSocket(int port, pid_t pid, int timeout_ms);
// Whether the process at the other end of the connected Unix-domain
// socket is pid.
bool PeerIsProcess(int sock, pid_t pid);
