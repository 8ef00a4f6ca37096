#include "tests/harness/XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

static const char* kFontPath =
    "/usr/share/fonts/X11/misc,/usr/share/fonts/X11/75dpi,/usr/share/fonts/X11/100dpi";

bool XvfbServer::Start(int width, int height) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    int fd = dup(fds[1]);  // without close-on-exec
    std::string fdarg = std::to_string(fd);
    int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, 1);
      dup2(devnull, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fdarg.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-fp", kFontPath, "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string digits;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') digits += c;
  close(fds[0]);
  if (digits.empty()) {
    Stop();
    return false;
  }
  name_ = ":" + digits;
  return true;
}

void XvfbServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
}

static std::unique_ptr<XvfbServer> shared_server;

static void StopSharedServer() { shared_server.reset(); }

const std::string& TestDisplayName() {
  if (!shared_server) {
    shared_server = std::make_unique<XvfbServer>();
    if (!shared_server->Start()) {
      std::fprintf(stderr, "cannot start Xvfb\n");
      std::abort();
    }
    setenv("DISPLAY", shared_server->name().c_str(), 1);
    std::atexit(StopSharedServer);
  }
  return shared_server->name();
}

Display* OpenTestDisplay() { return XOpenDisplay(TestDisplayName().c_str()); }
