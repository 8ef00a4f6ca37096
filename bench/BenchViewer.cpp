/*
 * Builds the receiver's window the way start-up does, through AppShell: a zoom text field, a
 * drawing area of page size, its backing pixmap and an empty TavoPageList, all stored in the
 * receiver's globals. The window is then popped up and waited on until it is viewable. The other
 * functions serve the timed runs: the display and window of that drawing area, a server round
 * trip, a monotonic clock, and a teardown that hands the deleted objects over with the document.
 */
#include "bench/BenchViewer.h"

#include <X11/Intrinsic.h>

#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

#include "document/DocumentRelease.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "receiver/AppShell.h"
#include "receiver/DeletedList.h"
#include "receiver/Globals.h"
#include "receiver/ZoomControl.h"

bool OpenBenchViewer() {
  if (!std::getenv("DISPLAY")) return false;
  // Static, so that the strings outlive this call.
  static char name[] = "tavo";
  static char* argv[] = {name, nullptr};
  TheAppShell = new AppShell(1, argv, 1300, 1080, 1);
  AppShell& app = *TheAppShell;
  Widget zoom = app.CreateTextField("Zoom", nullptr, 100, 0, 70, 35);
  ZoomField = zoom;
  Widget scrolled = nullptr;
  DrawingAreaWidget = app.CreateDrawingArea(&scrolled, kPageWidth, kPageHeight, zoom);
  Display* display = XtDisplay(DrawingAreaWidget);
  CreateBackingPixmap(DrawingAreaWidget);
  TheDocument = new TavoPageList;

  // Drawing into a window that is not mapped costs the server nothing.
  XtPopup(app.shell, XtGrabNone);
  // Up to 500 rounds of 10 ms, about five seconds; events are processed each round so that the map
  // request takes effect.
  for (int i = 0; i < 500; ++i) {
    while (XtAppPending(app.appContext)) XtAppProcessEvent(app.appContext, XtIMAll);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, XtWindow(DrawingAreaWidget), &attributes);
    if (attributes.map_state == IsViewable) break;
    struct timespec pause = {0, 10000000};
    nanosleep(&pause, nullptr);
  }
  while (XtAppPending(app.appContext)) XtAppProcessEvent(app.appContext, XtIMAll);
  return true;
}

Display* BenchDisplay() { return XtDisplay(DrawingAreaWidget); }
Window BenchWindow() { return XtWindow(DrawingAreaWidget); }

void SyncServer() { XSync(BenchDisplay(), False); }

double Now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  // For example, 2 s and 500,000,000 ns give 2.5.
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Discard(TavoPageList* doc) {
  // Pointers are collected before Clear, which empties the list; ReleaseDocument then receives
  // them together with the document.
  std::vector<DrawObject*> deleted;
  for (DeletedEntry* entry = TheDeletedList.head; entry; entry = entry->next)
    deleted.push_back(entry->object);
  TheDeletedList.Clear();
  ReleaseDocument(doc, std::move(deleted));
}
