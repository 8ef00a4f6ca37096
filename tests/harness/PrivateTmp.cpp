#include "tests/harness/PrivateTmp.h"

#include <sched.h>
#include <sys/mount.h>

#include <cstdlib>
#include <string>

namespace {

bool UnderTmp(const char* path) { return path && std::string(path).rfind("/tmp/", 0) == 0; }

}  // namespace

bool EnterPrivateTmp() {
  // A build under /tmp would vanish behind the new one.
  if (UnderTmp(TAVO_BINARY_DIR) || UnderTmp(TAVO_SOURCE_DIR) || UnderTmp(std::getenv("TAVO_BIN")) ||
      UnderTmp(std::getenv("TAVO_TOOLS_DIR")))
    return false;
  if (unshare(CLONE_NEWNS) != 0) return false;
  // Keep the new mount from propagating back to the machine's namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") == 0;
}
