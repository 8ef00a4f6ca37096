#include "receiver/UnitFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "document/TagFile.h"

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
  return InsideWorkingDirectory(name) && stat(name, &info) == 0 && S_ISREG(info.st_mode) &&
         access(name, R_OK) == 0;
}

bool ReadableDocumentFile(const char* name) {
  return ReadableUnitFile(name) && TagFileWithinLimit(name);
}
