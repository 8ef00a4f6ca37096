// The receiver's own cost against the X server's: creation units through
// DispatchMessage (each drawn at once into window and pixmap) and a page
// redraw, each against the same primitives drawn with plain Xlib, at 1,000,
// 10,000 and 100,000 objects, as interleaved pairs (A B B A). Prints medians,
// ratios and spreads; needs DISPLAY.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Palette.h"
#include "bench/BenchViewer.h"
#include "bench/PairedTiming.h"
#include "bench/RawDrawing.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "receiver/Dispatch.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"

namespace {

struct Workload {
  std::vector<BenchShape> shapes;
  std::vector<MessageRecord> units;
};

Workload MakeWorkload(int count) {
  Workload w;
  w.shapes = MakeShapes(count);
  w.units.reserve(w.shapes.size());
  for (const BenchShape& s : w.shapes) w.units.push_back(ShapeUnit(s));
  return w;
}

// The objects of the last run stay in their document: a new document per
// run, the old one dropped and the new one's page shown outside the timing,
// as a document unit leaves them (a page not shown draws nothing).
void FreshDocument() {
  Discard(TheDocument);
  TheDocument = new TavoPageList;
  RedrawPage(TheDocument->CurrentPage());
}

// Units dispatched where the transport leaves them, with one flush per
// batch of 256 as the live receiver drains its daemon.
double DispatchUnits(const Workload& w) {
  FreshDocument();
  SyncServer();
  double start = Now();
  for (size_t i = 0; i < w.units.size(); ++i) {
    if (i % 256 == 0) BeginDrawingBatch();
    DispatchMessage(w.units[i].bytes.data(), w.units[i].length());
    if (i % 256 == 255 || i + 1 == w.units.size()) EndDrawingBatch();
  }
  SyncServer();
  return Now() - start;
}

// GCs of the raw side's own, so that it sets every attribute of every
// shape as a plain client does and leaves the receiver's GCs alone.
GC RawGC(Drawable drawable) { return XCreateGC(BenchDisplay(), drawable, 0, nullptr); }

double RawCreation(const Workload& w) {
  static GC windowGC = RawGC(BenchWindow()), pixmapGC = RawGC(BackingPixmap);
  Display* display = BenchDisplay();
  SyncServer();
  double start = Now();
  for (const BenchShape& s : w.shapes) {
    DrawRaw(display, BenchWindow(), windowGC, s);
    DrawRaw(display, BackingPixmap, pixmapGC, s);
  }
  SyncServer();
  return Now() - start;
}

double Redraw(TavoPage* page) {
  SyncServer();
  double start = Now();
  RedrawPage(page);
  SyncServer();
  return Now() - start;
}

double RawRedraw(const Workload& w) {
  static GC gc = RawGC(BackingPixmap);
  Display* display = BenchDisplay();
  SyncServer();
  double start = Now();
  XSetForeground(display, gc, PixelTable[7]);
  XFillRectangle(display, BackingPixmap, gc, 0, 0, kPageWidth, kPageHeight);
  for (const BenchShape& s : w.shapes) DrawRaw(display, BackingPixmap, gc, s);
  XCopyArea(display, BackingPixmap, BenchWindow(), gc, 0, 0, kPageWidth, kPageHeight, 0, 0);
  SyncServer();
  return Now() - start;
}

struct Figures {
  int count;
  PairedFigures create, redraw;  // A the receiver, B plain Xlib
};

Figures Measure(int count) {
  Workload w = MakeWorkload(count);
  Figures f{count, {}, {}};
  f.create = TimePairs([&] { return DispatchUnits(w); }, [&] { return RawCreation(w); });
  TavoPage* page = FindOrCreatePage(TheDocument, 0);
  f.redraw = TimePairs([&] { return Redraw(page); }, [&] { return RawRedraw(w); });
  return f;
}

double PerObject(double seconds, int count) { return seconds * 1e6 / count; }

}  // namespace

int main() {
  if (!OpenBenchViewer()) {
    std::fprintf(stderr, "dispatch_bench: no X server (set DISPLAY)\n");
    return 1;
  }
  std::vector<Figures> all;
  for (int count : {1000, 10000, 100000}) all.push_back(Measure(count));

  std::printf("%8s  %12s %10s %6s %6s  %13s %10s %6s %6s\n", "objects", "units us/obj",
              "raw us/obj", "ratio", "spread", "redraw us/obj", "raw us/obj", "ratio", "spread");
  for (const Figures& f : all)
    std::printf("%8d  %12.3f %10.3f %6.2f %5.0f%%  %13.3f %10.3f %6.2f %5.0f%%\n", f.count,
                PerObject(f.create.a, f.count), PerObject(f.create.b, f.count),
                f.create.Ratio(), f.create.spread * 100, PerObject(f.redraw.a, f.count),
                PerObject(f.redraw.b, f.count), f.redraw.Ratio(), f.redraw.spread * 100);
  // Linear growth keeps the time per object flat from 1,000 to 100,000.
  const Figures& small = all.front();
  const Figures& large = all.back();
  std::printf("growth 1,000 -> 100,000 objects, time per object: units %.2f, redraw %.2f\n",
              PerObject(large.create.a, large.count) / PerObject(small.create.a, small.count),
              PerObject(large.redraw.a, large.count) / PerObject(small.redraw.a, small.count));
  return 0;
}
