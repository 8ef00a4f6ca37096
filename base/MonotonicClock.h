// Seconds of the monotonic clock, for bounds on how long one piece of work
// may run (never for the time of day).
#pragma once
#include <time.h>

inline double MonotonicSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
