#include "tests/harness/PrivateTmp.h"

#include <sched.h>
#include <sys/mount.h>

bool EnterPrivateTmp() {
  if (unshare(CLONE_NEWNS) != 0) return false;
  // Keep the new mount from propagating back to the machine's namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") == 0;
}
