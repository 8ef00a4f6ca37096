// The receiver's window as start-up builds it, shown on the X server of
// DISPLAY: the drawing area, the backing pixmap, both GCs, the palette and
// an empty document.
#pragma once
#include <X11/Xlib.h>

class TavoPageList;

// False when there is no X server to draw on.
bool OpenBenchViewer();
Display* BenchDisplay();
Window BenchWindow();
// Waits until the server has done every request sent so far.
void SyncServer();
// Elapsed wall-clock seconds of a monotonic clock.
double Now();
// Lets the document go as the receiver does, the deleted objects with it:
// its destructor leaves pages and layers, and what came later would grow
// into untouched memory.
void Discard(TavoPageList* doc);
