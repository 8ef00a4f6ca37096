/*
 * Runs a private Xvfb child that picks its own display number and writes it to a pipe, and keeps
 * one such server for the whole test binary. Start forks and execs the server, then reads the
 * number; TestDisplayName starts the server lazily, retries, sets DISPLAY and stops it at exit.
 */
#include "tests/harness/XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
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
  char log_path[] = "/tmp/tavo-xvfb-XXXXXX";
  int log = mkstemp(log_path);
  // Flushing before the fork keeps buffered output from being written by both processes.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // A binary that dies (a fuzzer's crash, a test's abort) takes its
    // server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The duplicate lacks close-on-exec, so it is the write end that survives into Xvfb and
    // receives the display number.
    int fd = dup(fds[1]);  // without close-on-exec
    std::string fdarg = std::to_string(fd);
    if (log >= 0) {
      dup2(log, 1);
      dup2(log, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fdarg.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-fp", kFontPath, "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Without this close, the read below would never see end of file when the server dies.
  close(fds[1]);
  std::string digits;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') digits += c;
  close(fds[0]);
  if (digits.empty()) {
    // The server is stopped before its log is read, so it has finished writing.
    Stop();
    // Say why the server did not come up.
    if (log >= 0) {
      char text[2048];
      // pread reads from offset 0, whatever the shared file offset is after the child's writes.
      ssize_t n = pread(log, text, sizeof text - 1, 0);
      if (n > 0) std::fprintf(stderr, "%.*s", static_cast<int>(n), text);
    }
  }
  if (log >= 0) {
    close(log);
    unlink(log_path);
  }
  if (digits.empty()) return false;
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
    // A server starting beside many others on a loaded machine can fail
    // once; a second try then succeeds.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; attempt++) {
      // The attempts are spaced 200 ms apart.
      if (attempt) usleep(200000);
      started = shared_server->Start();
    }
    if (!started) {
      std::fprintf(stderr, "cannot start Xvfb\n");
      std::abort();
    }
    setenv("DISPLAY", shared_server->name().c_str(), 1);
    // Destroying the server at exit kills and reaps it.
    std::atexit(StopSharedServer);
  }
  return shared_server->name();
}

Display* OpenTestDisplay() { return XOpenDisplay(TestDisplayName().c_str()); }
