// What the process holds of the heap, for tests that repeat an operation
// and expect it to keep nothing.
#pragma once
#include <cstddef>

// Bytes allocated and not yet freed: AddressSanitizer's count when it owns
// the heap, else glibc's.
size_t HeapInUse();
