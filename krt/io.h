// Reading and writing whole blocks on a descriptor that may be non-blocking:
// a descriptor that is not ready is waited for with poll, never spun on.
#pragma once
#include <sys/types.h>

#include <cstddef>

// Bytes read (fewer than n only at end of stream), or -1.
ssize_t readn(int fd, void* buffer, size_t n);
// As readn, but gives up with -1 and errno ETIMEDOUT when the n bytes have
// not arrived within timeout_ms (a negative timeout waits for ever).
ssize_t readn_within(int fd, void* buffer, size_t n, int timeout_ms);
// As readn, reading with recv and the flags.
ssize_t recvn(int fd, void* buffer, size_t n, int flags);
// n, or -1. Never raises SIGPIPE on a socket whose peer has gone.
ssize_t writen(int fd, const void* buffer, ssize_t n);
// Milliseconds of the monotonic clock, for deadlines.
long long NowMs();
