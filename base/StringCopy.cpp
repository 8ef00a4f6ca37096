/*
 * Makes malloc'ed NUL-terminated copies one byte longer than the text.
 */
#include "base/StringCopy.h"

#include <cstdlib>
#include <cstring>

char* CopyChars(const char* text, size_t n) {
  char* copy = static_cast<char*>(std::malloc(n + 1));
  // n of 0 reads no text: the copy is just the NUL.
  if (n) std::memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

char* CopyString(const char* text) { return CopyChars(text, std::strlen(text)); }
