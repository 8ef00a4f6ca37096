// The receiver's own cost against the X server's: creation units through
// DispatchMessage (each drawn at once into window and pixmap) and a page
// redraw, each against the same primitives drawn with plain Xlib, at 1,000,
// 10,000 and 100,000 objects. Prints ratios; needs DISPLAY.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/Palette.h"
#include "bench/BenchViewer.h"
#include "bench/RawDrawing.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "receiver/DeletedList.h"
#include "receiver/Dispatch.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"

namespace {

constexpr int kRuns = 3;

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
// run, the old one dropped outside the timing.
void FreshDocument() {
  TheDeletedList.Clear();
  delete TheDocument;
  TheDocument = new TavoPageList;
}

// Units dispatched as the transport hands them over: copied, dispatched,
// freed.
double DispatchUnits(const Workload& w) {
  FreshDocument();
  SyncServer();
  double start = Now();
  for (const MessageRecord& unit : w.units) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[unit.length()]);
    std::copy(unit.bytes.begin(), unit.bytes.end(), copy.get());
    DispatchMessage(copy.get(), unit.length());
  }
  SyncServer();
  return Now() - start;
}

double RawCreation(const Workload& w) {
  Display* display = BenchDisplay();
  SyncServer();
  double start = Now();
  for (const BenchShape& s : w.shapes) {
    DrawRaw(display, BenchWindow(), DrawWindowGC, s);
    DrawRaw(display, BackingPixmap, DrawPixmapGC, s);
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
  Display* display = BenchDisplay();
  SyncServer();
  double start = Now();
  XSetForeground(display, DrawPixmapGC, PixelTable[7]);
  XFillRectangle(display, BackingPixmap, DrawPixmapGC, 0, 0, kPageWidth, kPageHeight);
  for (const BenchShape& s : w.shapes) DrawRaw(display, BackingPixmap, DrawPixmapGC, s);
  XCopyArea(display, BackingPixmap, BenchWindow(), DrawWindowGC, 0, 0, kPageWidth, kPageHeight,
            0, 0);
  SyncServer();
  return Now() - start;
}

template <class Measure>
double Best(Measure measure) {
  double best = measure();
  for (int i = 1; i < kRuns; ++i) best = std::min(best, measure());
  return best;
}

struct Figures {
  int count;
  double create, rawCreate, redraw, rawRedraw;
};

Figures Measure(int count) {
  Workload w = MakeWorkload(count);
  Figures f{count, 0, 0, 0, 0};
  // Interleaved, so that both sides see the same server state.
  f.rawCreate = Best([&] { return RawCreation(w); });
  f.create = Best([&] { return DispatchUnits(w); });
  TavoPage* page = FindOrCreatePage(TheDocument, 0);
  f.rawRedraw = Best([&] { return RawRedraw(w); });
  f.redraw = Best([&] { return Redraw(page); });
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

  std::printf("%8s  %13s %13s %6s  %13s %13s %6s\n", "objects", "units us/obj", "raw us/obj",
              "ratio", "redraw us/obj", "raw us/obj", "ratio");
  for (const Figures& f : all)
    std::printf("%8d  %13.3f %13.3f %6.2f  %13.3f %13.3f %6.2f\n", f.count,
                PerObject(f.create, f.count), PerObject(f.rawCreate, f.count),
                f.create / f.rawCreate, PerObject(f.redraw, f.count),
                PerObject(f.rawRedraw, f.count), f.redraw / f.rawRedraw);
  // Linear growth keeps the time per object flat from 1,000 to 100,000.
  const Figures& small = all.front();
  const Figures& large = all.back();
  std::printf("growth 1,000 -> 100,000 objects, time per object: units %.2f, redraw %.2f\n",
              PerObject(large.create, large.count) / PerObject(small.create, small.count),
              PerObject(large.redraw, large.count) / PerObject(small.redraw, small.count));
  return 0;
}
