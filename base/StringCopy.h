// New malloc'ed copies of strings; the caller frees them.
#pragma once
#include <cstddef>

// The first n characters of text, NUL-terminated.
char* CopyChars(const char* text, size_t n);
// The whole of a NUL-terminated text.
char* CopyString(const char* text);
