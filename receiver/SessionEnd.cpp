#include "receiver/SessionEnd.h"

#include <Xm/Protocols.h>
#include <Xm/Xm.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "objects/ImageCache.h"
#include "receiver/DaemonControl.h"
#include "receiver/Globals.h"
#include "receiver/GroupSession.h"

namespace {

// The signal noted by the handler (0 for none), and the pipe that wakes
// the main loop for it.
volatile sig_atomic_t pending_signal = 0;
int wake_pipe[2] = {-1, -1};
bool finished = false;

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

[[noreturn]] void DieBy(int sig) {
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached: the default action of these ends the program
}

void OnEndingSignal(int sig) {
  if (pending_signal) return;  // the first one decides
  pending_signal = sig;
  const unsigned char byte = 1;
  ssize_t ignored = write(wake_pipe[1], &byte, 1);
  (void)ignored;
  alarm(1);
}

// The main loop did not come round within a second: stop the daemon (it
// then removes its socket file) and die by the signal, without the leave
// and close that only the main loop's side of the connection can send.
void OnLateEnding(int) {
  StopDaemonFromSignal();
  DieBy(pending_signal ? pending_signal : SIGTERM);
}

[[noreturn]] void EndBySignal() {
  alarm(0);
  const int sig = pending_signal;
  FinishSession();
  std::fflush(nullptr);
  DieBy(sig);
}

void WakeCB(XtPointer, int* source, XtInputId*) {
  unsigned char byte;
  while (read(*source, &byte, 1) > 0) {
  }
  EndIfSignalled();
}

void WindowCloseCB(Widget, XtPointer, XtPointer) { EndSession(0); }

int LostServer(Display* display) {
  std::fprintf(stderr, "tavo: lost the connection to the X server %s\n",
               display ? DisplayString(display) : "");
  EndSession(1);
}

}  // namespace

void FinishSession() {
  if (finished) return;
  finished = true;
  if (TheGroupSession)
    TheGroupSession->Close();
  else
    StopKRT(DaemonPid);
  // Nothing of ImageMagick's may stay behind in the temporary directory.
  EndImageReading();
}

void EndSession(int status) {
  FinishSession();
  std::exit(status);
}

void CatchEndingSignals() {
  if (wake_pipe[0] < 0 && pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("pipe");
    return;
  }
  struct sigaction action = {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_RESTART;
  for (int sig : kEndingSignals) sigaction(sig, &action, nullptr);
  struct sigaction late = {};
  late.sa_handler = OnLateEnding;
  sigemptyset(&late.sa_mask);
  sigaction(SIGALRM, &late, nullptr);
}

void WatchEndings(XtAppContext app, Widget shell) {
  if (wake_pipe[0] >= 0)
    XtAppAddInput(app, wake_pipe[0], reinterpret_cast<XtPointer>(XtInputReadMask), WakeCB,
                  nullptr);
  // The window manager's close asks; the program answers by ending as
  // Quit does (the toolkit would otherwise destroy the shell).
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom close_window = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False);
  XmAddWMProtocolCallback(shell, close_window, WindowCloseCB, nullptr);
  XSetIOErrorHandler(LostServer);
  EndIfSignalled();  // one that came before the watch
}

void EndIfSignalled() {
  if (pending_signal) EndBySignal();
}
