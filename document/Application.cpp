// Starting the presenter's programs in children of their own, and stopping them.
#include "document/Application.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/EncodeRecord.h"
#include "base/TagEscapes.h"
#include "base/UnitLayouts.h"

namespace {


// Runs in the forked child: only calls that are safe after fork.
[[noreturn]] void RunChild(const char* path, const char* directory) {
  setpgid(0, 0);
  signal(SIGINT, SIG_DFL);
  signal(SIGCHLD, SIG_DFL);  // the parent's reaper has nothing to do here
  signal(SIGPIPE, SIG_DFL);  // the receiver ignores it, and exec would keep that
  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGCHLD);  // held back by the parent around the fork
  sigprocmask(SIG_UNBLOCK, &mask, nullptr);
  // The receiver gives an empty directory: the child stays where it is.
  if (directory && *directory && chdir(directory) != 0) {
  }
  char* const argv[] = {const_cast<char*>(path), nullptr};
  execv(path, argv);
  static const char kFailed[] = "exec failed\n";
  ssize_t ignored = write(STDOUT_FILENO, kFailed, sizeof kFailed - 1);
  (void)ignored;
  _exit(0);
}

}  // namespace

Application::Application(int begin, int end, const char* directory, const char* filename,
                         int number)
    : TavoObject(number),
      filename(strdup(filename ? filename : "")),
      directory(strdup(directory ? directory : "")),
      begin(begin),
      end(end) {}

Application::~Application() {
  ChildReaper::Forget(&child);
  free(filename);
  free(directory);
}

void Application::Write(FILE* out) {
  std::fputs("<APP filename=", out);
  WritePlainValue(out, filename);
  std::fprintf(out, " begin=%d end=%d></APP>\n", begin, end);
}

MessageRecord* Application::Encode(int, int* length) {
  MessageRecord* record = NewEncodedRecord(ApplicationFields::kLength, KIND_APPLICATION, number, 0, 0, length);
  record->PutString(ApplicationFields::kName, ApplicationFields::kNameField, filename);
  return record;
}

bool Application::AcceptableName(const char* name) {
  if (!name || !*name || *name == '/') return false;
  for (const char* part = name;; ++part) {
    const size_t length = std::strcspn(part, "/");
    if (length == 0) return false;  // "a//b", "a/" or ""
    if (length == 2 && part[0] == '.' && part[1] == '.') return false;
    const bool dot = length == 1 && part[0] == '.';
    part += length;
    if (!*part) return !dot;  // "." names a directory, never a program
  }
}

int Application::Start() {
  if (running) return -1;
  // The name comes from the network: it must not reach outside the
  // working directory.
  if (!AcceptableName(filename)) return -1;
  std::string path = std::string("./") + filename;
  // Buffered output would otherwise be written twice, by the child too.
  std::fflush(nullptr);
  // Until the child is watched, its end must wait for the handler.
  ChildReaper::Hold hold;
  pid_t forked = fork();
  if (forked < 0) return -1;
  if (forked == 0) RunChild(path.c_str(), directory);
  // Also from the parent, so that the group exists before a Stop can
  // signal it, whichever process runs first.
  setpgid(forked, forked);
  pid = forked;
  child.pid = forked;
  ChildReaper::Watch(&child);
  running = 1;
  return begin;
}

void Application::Stop() {
  // Process groups 0, 1 and -1 would reach the receiver itself or every
  // process: only a real child's group is signalled, and only while the
  // child has not been reaped; held back, it cannot be reaped meanwhile.
  ChildReaper::Hold hold;
  if (running && pid > 1 && child.pid == pid && !child.ended) kill(-pid, SIGINT);
  running = 0;
}
