// Reaps the children that have ended (applications, the transport daemon),
// from a SIGCHLD handler, so that none of them is left a zombie however
// many a sender starts. Only the children it watches are waited for. Once a
// child is reaped, its id may belong to another program: its owner must not
// signal it again.
#pragma once
#include <signal.h>
#include <sys/types.h>

// One watched child. The handler writes `ended` and `status`; everything
// else changes only while SIGCHLD is held back.
struct WatchedChild {
  pid_t pid = 0;
  volatile sig_atomic_t ended = 0;  // 1 once reaped (or gone from us)
  volatile sig_atomic_t status = 0;  // its wait status once ended
  WatchedChild* next = nullptr;     // in the list of children not reaped
  bool listed = false;
};

class ChildReaper {
 public:
  // Holds SIGCHLD back for its lifetime: a child forked inside it cannot
  // end unseen before it is watched, and the watch list can be changed.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    sigset_t previous_;
  };

  // Installs the handler at the first call, then watches the child (its
  // pid set, not ended). Call inside a Hold.
  static void Watch(WatchedChild* child);
  // Stops watching the child (it may be destroyed afterwards).
  static void Forget(WatchedChild* child);
  // Reaps every watched child that has ended, without blocking; the
  // handler's work, also callable with SIGCHLD held.
  static void ReapEnded();
};
