// Reading a known number of bytes from a file descriptor.
#pragma once
#include <cstddef>

// Reads up to `size` bytes into `data`, going on after interrupted reads,
// and returns how many arrived. It stops early at the end of the file (a
// file that shrank while it was read) or at a failing read, whose errno it
// leaves in *error; *error is 0 otherwise.
size_t ReadFull(int fd, char* data, size_t size, int* error);
