#include "receiver/WindowEvents.h"

#include "base/MonotonicClock.h"

void ServeWindowEvents(XtAppContext app, Display* display, WindowEventPacing& pacing) {
  if (!app || pacing.serving) return;
  pacing.serving = true;
  // A server kept busy by what a flood draws may hold the window's input
  // back for seconds: it is dealt out once the server has caught up. So
  // the drawing waits for it now and then, never running more than that
  // far ahead; a wait for every batch would cost the drain its overlap
  // with the server.
  const double now = MonotonicSeconds();
  if (display && now - pacing.lastCaughtUp > kCatchUpSeconds) {
    XSync(display, False);
    pacing.lastCaughtUp = now;
  }
  for (int i = 0; i < kWindowEventsPerBatch && (XtAppPending(app) & XtIMXEvent); ++i)
    XtAppProcessEvent(app, XtIMXEvent);
  pacing.serving = false;
}
