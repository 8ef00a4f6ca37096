#include "receiver/UnitFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "document/TagFile.h"

namespace {

// What the name leads to, symbolic links followed, lies in the working
// directory: a link placed there must not reach a file elsewhere.
bool ResolvesInside(const char* name) {
  char* file = realpath(name, nullptr);
  char* here = realpath(".", nullptr);
  bool inside = false;
  if (file && here) {
    size_t n = std::strlen(here);
    inside = (n == 1 && here[0] == '/') || (std::strncmp(file, here, n) == 0 && file[n] == '/');
  }
  std::free(file);
  std::free(here);
  return inside;
}

}  // namespace

bool InsideWorkingDirectory(const char* name) {
  if (!name || !*name || *name == '/') return false;
  for (const char* part = name; *part;) {
    size_t length = std::strcspn(part, "/");
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    part += length;
    if (*part == '/') ++part;
  }
  return true;
}

bool ReadableUnitFile(const char* name) {
  struct stat info;
  return InsideWorkingDirectory(name) && ResolvesInside(name) && stat(name, &info) == 0 &&
         S_ISREG(info.st_mode) && access(name, R_OK) == 0;
}

bool ReadableDocumentFile(const char* name) {
  return ReadableUnitFile(name) && TagFileWithinLimit(name);
}
