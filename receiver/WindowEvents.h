// The window's X events served between bounded batches of input (the
// daemon's units, the telepointer's datagrams), so that a click does not
// wait behind a flood.
#pragma once
#include <X11/Intrinsic.h>

// What the serving keeps from one batch to the next.
struct WindowEventPacing {
  // When the X server last caught up with what was drawn (monotonic s).
  double lastCaughtUp = 0;
  // Set while events are served: a call from inside one returns at once.
  bool serving = false;
};

// X events served at most after one batch.
constexpr int kWindowEventsPerBatch = 64;
// How long a flood's drawing may run ahead of the X server at most.
constexpr double kCatchUpSeconds = 0.02;

// Called from an input callback after a batch that stopped at its bound.
// Waits for the X server to catch up when it last did more than
// kCatchUpSeconds ago, then serves the X events that are there, at most
// kWindowEventsPerBatch. Only X events run here (their callbacks: Quit,
// the Zoom field, exposures): inputs and timers wait for the main loop, so
// no batch of input runs inside another; nor does this run inside itself.
void ServeWindowEvents(XtAppContext app, Display* display, WindowEventPacing& pacing);
