#include "tests/harness/PrivateTmp.h"

#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

// The top-level entry under /tmp that a path lies in ("" when none).
std::string TmpEntry(const char* path) {
  if (!path) return "";
  std::string p(path);
  if (p.rfind("/tmp/", 0) != 0) return "";
  size_t end = p.find('/', 5);
  return p.substr(5, end == std::string::npos ? std::string::npos : end - 5);
}

}  // namespace

bool EnterPrivateTmp() {
  if (unshare(CLONE_NEWNS) != 0) return false;
  // Keep the new mounts from propagating back to the machine's namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;

  // A build or source tree under /tmp must stay reachable: keep the old /tmp
  // aside while the new one is mounted, and bind those trees back in.
  std::set<std::string> keep;
  const char* paths[] = {TAVO_BINARY_DIR, TAVO_SOURCE_DIR, std::getenv("TAVO_BIN"),
                         std::getenv("TAVO_TOOLS_DIR")};
  for (const char* path : paths) {
    std::string entry = TmpEntry(path);
    if (!entry.empty()) keep.insert(entry);
  }
  char stash[] = "/run/tavo-tmp-XXXXXX";
  if (!keep.empty()) {
    if (!mkdtemp(stash)) return false;
    if (mount("/tmp", stash, nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
  }
  if (mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) return false;
  for (const std::string& entry : keep) {
    std::string from = std::string(stash) + "/" + entry, to = "/tmp/" + entry;
    mkdir(to.c_str(), 0755);
    if (mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
  }
  if (!keep.empty()) {
    umount2(stash, MNT_DETACH);
    rmdir(stash);
  }
  return true;
}
