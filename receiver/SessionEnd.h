// Every way the program ends does what Quit does: leave the group, close
// the daemon connection, stop the daemon it started and clear ImageMagick's
// files; then it ends. Quit and the window manager's close end with 0, a
// lost X server with 1, SIGTERM, SIGINT and SIGHUP by the signal itself.
#pragma once
#include <X11/Intrinsic.h>

// What every ending does first; the first call does it, later ones return
// at once. Makes no X request: it also runs once the X server is gone.
void FinishSession();
// FinishSession, then exit(status).
[[noreturn]] void EndSession(int status);

// From now on SIGTERM, SIGINT and SIGHUP end the program as Quit does.
// The handler only notes the signal; the ending runs in the main loop (or
// a dialog's), from the input that WatchEndings adds, or at the next
// EndIfSignalled. Should neither come within a second (a long read), the
// daemon is stopped from the signal itself and the program dies by it.
void CatchEndingSignals();
// Serves the ending signals in the main loop, ends the program on the
// window manager's close (WM_DELETE_WINDOW) with 0 and on a lost X server
// with 1.
void WatchEndings(XtAppContext app, Widget shell);
// Ends the program now when an ending signal has come (for waits outside
// the main loop).
void EndIfSignalled();
