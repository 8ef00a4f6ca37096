/*
 * Splits paths at their last '/' and returns malloc'ed copies; BaseName takes a null path as
 * empty.
 */
#include "base/PathNames.h"

#include <cstdlib>
#include <cstring>

#include "base/StringCopy.h"

void BaseName(const char* path, char** result) {
  if (!path) path = "";
  const char* slash = strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  *result = CopyChars(name, strlen(name));
}

void DirName(const char* path, char** result) {
  const char* slash = path ? strrchr(path, '/') : nullptr;
  if (!slash) {
    *result = CopyChars("./", 2);
    return;
  }
  *result = CopyChars(path, static_cast<size_t>(slash - path) + 1);
}
