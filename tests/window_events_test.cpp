// The window's events served between batches of input: at most a batch's
// worth at a time, and never inside an event that is being served.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>

#include "receiver/AppShell.h"
#include "receiver/WindowEvents.h"
#include "tests/harness/InProcessShell.h"

namespace {

struct Served {
  WindowEventPacing* pacing = nullptr;
  XtAppContext app = nullptr;
  int count = 0;
  int depth = 0, deepest = 0;
};

// Each event tries to serve the events again from inside itself, as a
// callback that ended up in an input's drain would.
void OnClientMessage(Widget widget, XtPointer data, XEvent* event, Boolean*) {
  if (event->type != ClientMessage) return;
  Served& served = *static_cast<Served*>(data);
  ++served.count;
  if (++served.depth > served.deepest) served.deepest = served.depth;
  ServeWindowEvents(served.app, XtDisplay(widget), *served.pacing);
  --served.depth;
}

TEST(WindowEvents, ABatchAtATimeAndNeverInsideItself) {
  AppShell* app = TestAppShell();
  ShowTestShell();
  ServePending();
  Display* display = XtDisplay(app->shell);
  WindowEventPacing pacing;
  Served served;
  served.pacing = &pacing;
  served.app = app->appContext;
  XtAddEventHandler(app->shell, NoEventMask, True, OnClientMessage, &served);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = XtWindow(app->shell);
  event.xclient.message_type = XInternAtom(display, "TAVO_TEST", False);
  event.xclient.format = 32;
  const int sent = kWindowEventsPerBatch + 36;
  for (int i = 0; i < sent; ++i) XSendEvent(display, XtWindow(app->shell), False, NoEventMask, &event);
  XSync(display, False);

  ServeWindowEvents(app->appContext, display, pacing);
  EXPECT_EQ(served.count, kWindowEventsPerBatch);
  EXPECT_EQ(served.deepest, 1);
  EXPECT_FALSE(pacing.serving);
  EXPECT_GT(pacing.lastCaughtUp, 0);

  // The rest at the next call.
  ServeWindowEvents(app->appContext, display, pacing);
  EXPECT_EQ(served.count, sent);
  EXPECT_EQ(served.deepest, 1);
  XtRemoveEventHandler(app->shell, NoEventMask, True, OnClientMessage, &served);
}

}  // namespace
