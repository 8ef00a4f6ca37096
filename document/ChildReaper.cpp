#include "document/ChildReaper.h"

#include <sys/wait.h>

#include <cerrno>

namespace {

// Children not yet reaped. Changed only while SIGCHLD is held back, and
// walked by the handler, which therefore always sees a whole list.
WatchedChild* watched = nullptr;
bool installed = false;

// Async-signal-safe: waitpid and plain stores only.
void ReapWatched() {
  for (WatchedChild* child = watched; child; child = child->next) {
    if (child->ended) continue;
    int status = 0;
    pid_t result = waitpid(child->pid, &status, WNOHANG);
    if (result == child->pid) {
      child->status = status;
      child->ended = 1;
    } else if (result < 0 && errno == ECHILD) {
      child->ended = 1;  // reaped elsewhere: just as gone
    }
  }
}

void OnChildSignal(int) {
  const int saved = errno;
  ReapWatched();
  errno = saved;
}

void Install() {
  struct sigaction action = {};
  action.sa_handler = OnChildSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted calls of the main loop go on as if nothing had happened.
  action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  if (sigaction(SIGCHLD, &action, nullptr) == 0) installed = true;
}

// Drops the reaped children from the list, so that it holds only those
// that still run.
void Sweep() {
  WatchedChild** link = &watched;
  while (*link) {
    WatchedChild* child = *link;
    if (child->ended) {
      *link = child->next;
      child->next = nullptr;
      child->listed = false;
    } else {
      link = &child->next;
    }
  }
}

}  // namespace

ChildReaper::Hold::Hold() {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  sigprocmask(SIG_BLOCK, &block, &previous_);
}

ChildReaper::Hold::~Hold() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void ChildReaper::Watch(WatchedChild* child) {
  if (!installed) Install();
  Sweep();
  if (child->listed) Forget(child);
  child->ended = 0;
  child->status = 0;
  child->next = watched;
  child->listed = true;
  watched = child;
}

void ChildReaper::Forget(WatchedChild* child) {
  Hold hold;
  for (WatchedChild** link = &watched; *link; link = &(*link)->next) {
    if (*link != child) continue;
    *link = child->next;
    break;
  }
  child->next = nullptr;
  child->listed = false;
}

void ChildReaper::ReapEnded() {
  Hold hold;
  ReapWatched();
  Sweep();
}
