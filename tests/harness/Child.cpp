/*
 * Runs a helper program as a child process for tests. Start forks; the child moves into cwd, sends
 * standard output and error to files there (or to pipes whose reading ends are closed), adds the
 * environment settings and execs. Wait, Running and Kill share pid_ and status_: once a child is
 * reaped, pid_ becomes -1 and later calls return the stored status. Xdotool, ClickAt and
 * TypeAndReturn run xdotool as such a child against the test display.
 */
#include "tests/harness/Child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/harness/XServer.h"

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

std::string MakeTempDir(const std::string& tag) {
  const char* base = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp rewrites the XXXXXX in place, so the
  // pattern is copied into a writable, terminated buffer.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tavo-" + tag + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return "";
  return buffer.data();
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const std::string& cwd,
                         const std::vector<std::string>& env) {
  out_path_ = cwd + "/.stdout";
  err_path_ = cwd + "/.stderr";
  // Flushing before fork keeps buffered stdio output from being written twice, once by each
  // process.
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // Exit code 126 marks a setup failure in the child and 127 a failed exec; Wait reports them
    // like any exit status.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    // The write end of a pipe whose read end is already closed replaces each output file, so any
    // write fails.
    if (readers_gone_) {
      signal(SIGPIPE, SIG_DFL);  // as a shell would start it, whatever the test ignores
      for (int* stream : {&out, &err}) {
        int ends[2];
        if (pipe(ends) != 0) _exit(126);
        close(ends[0]);
        *stream = ends[1];
      }
    }
    dup2(out, 1);
    dup2(err, 2);
    dup2(in, 0);
    // putenv keeps the given pointer, so each setting is copied with strdup to stay valid until
    // exec.
    for (const std::string& setting : env) putenv(strdup(setting.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  status_ = -1;
  return true;
}

static int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by a signal reports 128 plus its number; SIGKILL, 9, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int ChildProcess::Wait(int timeout_ms) {
  if (pid_ <= 0) return status_;
  for (int waited = 0;; waited += 10) {
    int status;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = DecodeStatus(status);
      pid_ = -1;
      return status_;
    }
    // The check comes after one waitpid, so Wait(0) polls once and returns -1 for a child still
    // running.
    if (waited >= timeout_ms) return -1;
    usleep(10000);
  }
}

// Reaps a child that has ended, as a side effect of Wait(0).
bool ChildProcess::Running() { return pid_ > 0 && Wait(0) == -1; }

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  int status;
  // Blocks until the killed child is reaped, so it leaves no zombie.
  waitpid(pid_, &status, 0);
  status_ = DecodeStatus(status);
  pid_ = -1;
}

std::string ChildProcess::Stdout() const { return ReadFile(out_path_); }
std::string ChildProcess::Stderr() const { return ReadFile(err_path_); }

bool ChildProcess::WaitForOutput(const std::string& text, int timeout_ms, bool stderr_stream) {
  for (int waited = 0;; waited += 20) {
    std::string seen = stderr_stream ? Stderr() : Stdout();
    if (seen.find(text) != std::string::npos) return true;
    if (waited >= timeout_ms) return false;
    usleep(20000);
  }
}

bool Xdotool(const std::vector<std::string>& args) {
  ChildProcess tool;
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // Each run gets its own directory for its .stdout and .stderr files.
  std::string dir = MakeTempDir("xdotool");
  if (!tool.Start(argv, dir, {"DISPLAY=" + TestDisplayName()})) return false;
  // A nonzero exit, or no end within 10 s, counts as failure; the destructor then kills the child.
  return tool.Wait(10000) == 0;
}

bool ClickAt(unsigned long window, int x, int y) {
  std::string w = std::to_string(window);
  // No --sync: it stalls when the pointer is already at the target.
  return Xdotool({"mousemove", "--window", w, std::to_string(x), std::to_string(y), "click", "1"});
}

bool TypeAndReturn(unsigned long window, const std::string& text) {
  std::string w = std::to_string(window);
  // Focus follows the pointer: it must stay over the field while typing.
  return Xdotool({"mousemove", "--window", w, "5", "5"}) &&
         Xdotool({"type", "--delay", "20", text}) && Xdotool({"key", "Return"});
}
