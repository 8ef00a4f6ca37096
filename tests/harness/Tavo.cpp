/*
 * Finds the tavo binary, prepares a working directory with a krt link, starts the program on the
 * test display, and finds its drawing area in a window tree.
 */
#include "tests/harness/Tavo.h"

#include <unistd.h>

#include <cstdlib>

#include "tests/harness/Pixels.h"
#include "tests/harness/XServer.h"

std::string TavoBinary() {
  const char* bin = std::getenv("TAVO_BIN");
  // TAVO_BIN, when set, takes the place of the binary in the build directory.
  return bin ? bin : TAVO_BINARY_DIR "/tavo";
}

std::string MakeTavoDir(const std::string& tag) {
  std::string dir = MakeTempDir(tag);
  const char* tools = std::getenv("TAVO_TOOLS_DIR");
  std::string krt = std::string(tools ? tools : TAVO_BINARY_DIR "/tools") + "/krt/krt";
  // The link is made only when krt is executable; a failed symlink is ignored and the directory is
  // still returned.
  if (access(krt.c_str(), X_OK) == 0) (void)symlink(krt.c_str(), (dir + "/krt").c_str());
  return dir;
}

bool StartTavo(ChildProcess& child, const std::string& dir, const std::vector<std::string>& args,
               const std::vector<std::string>& env) {
  std::vector<std::string> argv{TavoBinary()};
  argv.insert(argv.end(), args.begin(), args.end());
  // DISPLAY comes first, and the caller's entries are appended after it.
  std::vector<std::string> environment{"DISPLAY=" + TestDisplayName()};
  environment.insert(environment.end(), env.begin(), env.end());
  return child.Start(argv, dir, environment);
}

Window DrawingArea(Display* display, Window shell) {
  // Found by size alone: the first 1280 x 1024 descendant in depth-first order.
  return FindChildOfSize(display, shell, 1280, 1024);
}
