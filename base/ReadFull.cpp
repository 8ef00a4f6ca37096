/*
 * Loops read until all bytes arrive or reading stops.
 */
#include "base/ReadFull.h"

#include <unistd.h>

#include <cerrno>

size_t ReadFull(int fd, char* data, size_t size, int* error) {
  *error = 0;
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, data + got, size - got);
    // EINTR is retried; a 0 return is end of file and leaves *error 0.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) *error = errno;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}
