/*
 * Splits a path at its last slash into copies from malloc that the caller frees: BaseName keeps
 * what follows the slash, DirName keeps everything up to and including it, and gives "./" when
 * there is no slash.
 */
#include "document/PathNames.h"

#include <cstdlib>
#include <cstring>

static char* CopyPrefix(const char* text, size_t n) {
  char* copy = static_cast<char*>(malloc(n + 1));
  memcpy(copy, text, n);
  copy[n] = '\0';
  return copy;
}

void BaseName(const char* path, char** result) {
  // A null path gives an empty name, and so does "a/b/".
  if (!path) path = "";
  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  *result = CopyPrefix(name, strlen(name));
}

void DirName(const char* path, char** result) {
  const char* slash = path ? strrchr(path, '/') : nullptr;
  if (!slash) {
    *result = CopyPrefix("./", 2);
    return;
  }
  *result = CopyPrefix(path, static_cast<size_t>(slash - path) + 1);
}
