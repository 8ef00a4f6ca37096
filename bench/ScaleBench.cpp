// How the receiver's cost grows with the document: each row times one
// workload against its reference as interleaved pairs (A B B A) in one
// run, and prints the medians and their ratio as a Markdown table with
// the goal of each row. Needs DISPLAY; writes its documents into a
// temporary directory, which it makes its working directory.
#include <Xm/TextF.h>
#include <malloc.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "bench/BenchUnits.h"
#include "bench/BenchViewer.h"
#include "bench/PairedTiming.h"
#include "document/DisplayList.h"
#include "document/DocumentRelease.h"
#include "document/TavoList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "receiver/DeletedList.h"
#include "receiver/Globals.h"
#include "receiver/HeapPages.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"
#include "receiver/ZoomControl.h"
#include "text/FontCache.h"

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 100000;

// The CPU seconds that this thread spent in fn, at the last Timed: the
// client's own work, without the X server's or the wait for it.
double lastCpuSeconds = 0;

double ThreadCpuNow() {
  struct timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds of fn, with the X server's work included.
double Timed(const std::function<void()>& fn) {
  SyncServer();
  double start = Now();
  const double cpuStart = ThreadCpuNow();
  fn();
  lastCpuSeconds = ThreadCpuNow() - cpuStart;
  SyncServer();
  return Now() - start;
}

// Rectangle i of the pages DocumentOf makes: where it is follows from its
// number, so that a plain client draws it without keeping it.
struct SmallRect {
  int x, y, w, h, colour;
};
SmallRect SmallRectOf(int i) {
  return {(i * 37) % 1200, (i * 53) % 960, 6 + i % 20, 6 + i % 15, i % 20};
}

// A document of count small rectangles numbered 1 to count, made by units.
TavoPageList* DocumentOf(int count) {
  TavoPageList* saved = TheDocument;
  TheDocument = new TavoPageList;
  for (int i = 1; i <= count; ++i) {
    const SmallRect r = SmallRectOf(i);
    Dispatch(RectUnit(i, r.x, r.y, r.w, r.h, r.colour));
  }
  TavoPageList* made = TheDocument;
  TheDocument = saved;
  return made;
}

// The document's page shown, as a session sees it before its units: the
// rows that take turns between two documents time no page change.
void Show(TavoPageList* doc) {
  TavoPageList* saved = TheDocument;
  TheDocument = doc;
  RedrawPage(doc->CurrentPage());
  SyncServer();
  TheDocument = saved;
}

// The document's page shown and indexed, and the heap's next pages
// touched, as the receiver's quiet time leaves them: no row times the
// first build of the index or the kernel's clearing of fresh pages.
void ShowIndexed(TavoPageList* doc) {
  Show(doc);
  TavoPageList* saved = TheDocument;
  TheDocument = doc;
  FindObject(doc->CurrentPage(), 1);
  IndexShownPage(SIZE_MAX);
  TheDocument = saved;
  TouchHeapAhead();
}

// Runs fn with doc as TheDocument, its page shown first (untimed): units
// for a page the window does not show draw nothing.
double In(TavoPageList* doc, const std::function<void()>& fn) {
  if (!PixmapShows(doc->CurrentPage())) Show(doc);
  TavoPageList* saved = TheDocument;
  TheDocument = doc;
  double seconds = Timed(fn);
  TheDocument = saved;
  return seconds;
}

int nextNumber = 10000000;  // for new objects: never one of the documents'

struct Row {
  std::string what, a, b, goal;
  PairedFigures figures;
};
std::vector<Row> rows;

void Report(const std::string& what, const std::string& a, const std::string& b,
            const std::string& goal, const PairedFigures& f) {
  rows.push_back({what, a, b, goal, f});
  std::fprintf(stderr, "%s: %.3g s vs %.3g s, ratio %.2f\n", what.c_str(), f.a, f.b, f.Ratio());
}

void LineRow() {
  constexpr int kLines = 5000;
  auto units = [] {
    TavoPageList* doc = new TavoPageList;
    double s = In(doc, [] {
      for (int i = 0; i < kLines; ++i)
        Dispatch(LineUnit(i + 1, i % 1200, (i * 7) % 1000, (i * 13) % 1200, (i * 3) % 1000,
                          i % 20, 1 + i % 4));
    });
    Discard(doc);
    return s;
  };
  auto raw = [] {
    Display* display = BenchDisplay();
    return Timed([display] {
      for (int i = 0; i < kLines; ++i) {
        for (GC gc : {DrawWindowGC, DrawPixmapGC}) {
          XSetForeground(display, gc, PixelTable[i % 20]);
          XSetLineAttributes(display, gc, static_cast<unsigned>(1 + i % 4), LineSolid, CapRound,
                             JoinRound);
        }
        XDrawLine(display, BenchWindow(), DrawWindowGC, i % 1200, (i * 7) % 1000, (i * 13) % 1200,
                  (i * 3) % 1000);
        XDrawLine(display, BackingPixmap, DrawPixmapGC, i % 1200, (i * 7) % 1000,
                  (i * 13) % 1200, (i * 3) % 1000);
      }
      ForgetDrawState();  // what the receiver last set is gone
    });
  };
  Report("line creation units vs raw Xlib drawing the same lines", "5,000 line units",
         "the same lines, plain Xlib", "<= 1.15", TimePairs(units, raw));
}

// A random page of filled rectangles and ellipses whose sides are between
// smallest and largest pixels, numbered 1 to count in stacking order; with
// strokes, three fifths of them are lines, outlined rectangles and
// outlined ellipses of widths 1 to 4.
enum ShapeKind { kFilledBox, kFilledArc, kStrokeLine, kOutlineBox, kOutlineArc };
struct MixedShape {
  int x, y, w, h, colour;
  bool ellipse;
  ShapeKind kind = kFilledBox;
  int width = 0;
};

// How far past its box a shape draws: half a stroke's width, a pixel of an
// arc's rounding.
int ReachOf(const MixedShape& s) {
  if (s.kind >= kStrokeLine) return (s.width + 1) / 2 + (s.kind == kOutlineArc ? 1 : 0);
  return s.ellipse ? 1 : 0;
}

struct MixedPage {
  std::vector<MixedShape> shapes;
  TavoPageList* doc = nullptr;
  std::vector<int> live;  // numbers that no delete has taken yet
  std::vector<int> changed;  // the objects of the last timed changes
};

unsigned nextRandom = 12345;
int Random(int below) {
  nextRandom = nextRandom * 1103515245u + 12345u;
  return static_cast<int>((nextRandom >> 8) % static_cast<unsigned>(below));
}

std::vector<MixedShape> MixedShapes(int count, int smallest, int largest, bool strokes) {
  std::vector<MixedShape> shapes;
  for (int i = 0; i < count; ++i) {
    MixedShape s;
    s.w = smallest + Random(largest - smallest + 1);
    s.h = smallest + Random(largest - smallest + 1);
    s.x = Random(kPageWidth - s.w);
    s.y = Random(kPageHeight - s.h);
    s.colour = Random(20);
    s.ellipse = Random(2) == 1;
    s.kind = s.ellipse ? kFilledArc : kFilledBox;
    if (strokes) {
      s.kind = static_cast<ShapeKind>(Random(5));
      s.ellipse = s.kind == kFilledArc || s.kind == kOutlineArc;
      s.width = s.kind >= kStrokeLine ? 1 + Random(4) : 0;
    }
    shapes.push_back(s);
  }
  return shapes;
}

MessageRecord ShapeUnit(int number, const MixedShape& s) {
  switch (s.kind) {
    case kFilledArc:
      return EllipseUnit(number, s.x, s.y, s.w, s.h, s.colour);
    case kStrokeLine:
      return LineUnit(number, s.x, s.y, s.x + s.w, s.y + s.h, s.colour, s.width);
    case kOutlineBox:
    case kOutlineArc: {
      MessageRecord r = RectUnit(number, s.x, s.y, s.w, s.h, s.colour);
      r.PutWord(MSG_CODE, s.kind == kOutlineBox ? 3 : 5);
      r.PutWord(60, s.width);
      return r;
    }
    default:
      return RectUnit(number, s.x, s.y, s.w, s.h, s.colour);
  }
}

MixedPage MakeMixedPage(int count, int smallest, int largest, bool strokes = false) {
  MixedPage page;
  page.shapes = MixedShapes(count, smallest, largest, strokes);
  TavoPageList* saved = TheDocument;
  TheDocument = page.doc = new TavoPageList;
  for (int i = 0; i < count; ++i) {
    const MixedShape& s = page.shapes[static_cast<size_t>(i)];
    Dispatch(ShapeUnit(i + 1, s));
    page.live.push_back(i + 1);
  }
  TheDocument = saved;
  return page;
}

// Units per timed run of the change rows.
constexpr int kChanges = 40;
// Raises per timed run: one costs some 15 us, so that a run of 40 would
// last less than a time slice of the shared machine, and one preemption
// would decide it.
constexpr int kRaises = 200;

struct ChangeKind {
  const char* name;
  MessageRecord (*unit)(int number);
  int dx, dy;    // where it moves the object to
  bool removes;  // the object is gone afterwards
};

MessageRecord Recolour(int number) { return ColourUnit(number, nextNumber++ % 20); }
MessageRecord MoveBy(int number) { return MoveUnit(number, 7, 5); }

const ChangeKind kChangeKinds[] = {
    {"colour", Recolour, 0, 0, false},  {"move", MoveBy, 7, 5, false},
    {"raise", RaiseUnit, 0, 0, false},  {"lower", LowerUnit, 0, 0, false},
    {"delete", DeleteUnit, 0, 0, true},
};

// count objects of the page at random, each once.
std::vector<int> Chosen(MixedPage& page, bool removes, int count = kChanges) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) {
    size_t at = static_cast<size_t>(Random(static_cast<int>(page.live.size())));
    numbers.push_back(page.live[at]);
    page.live[at] = page.live.back();
    page.live.pop_back();
  }
  if (!removes) page.live.insert(page.live.end(), numbers.begin(), numbers.end());
  return numbers;
}

double ChangeUnits(MixedPage& page, const ChangeKind& kind, int count = kChanges) {
  std::vector<MessageRecord> units;
  page.changed = Chosen(page, kind.removes, count);
  for (int number : page.changed) units.push_back(kind.unit(number));
  return In(page.doc, [&units] {
           for (const MessageRecord& unit : units) Dispatch(unit);
         }) / count;
}

bool Meets(const MixedShape& s, const XRectangle& r) {
  const int m = ReachOf(s);
  return s.x - m < r.x + r.width && r.x < s.x + s.w + m + 1 && s.y - m < r.y + r.height &&
         r.y < s.y + s.h + m + 1;
}

// The shape drawn with plain Xlib: its colour and, for a stroke, its line
// attributes set, then one request.
void DrawMixed(Display* display, Drawable drawable, GC gc, const MixedShape& s) {
  XSetForeground(display, gc, PixelTable[s.colour]);
  const unsigned w = static_cast<unsigned>(s.w), h = static_cast<unsigned>(s.h);
  if (s.kind >= kStrokeLine)
    XSetLineAttributes(display, gc, static_cast<unsigned>(s.width), LineSolid,
                       s.kind == kOutlineBox ? CapButt : CapRound,
                       s.kind == kOutlineBox ? JoinMiter : JoinRound);
  switch (s.kind) {
    case kFilledArc: XFillArc(display, drawable, gc, s.x, s.y, w, h, 0, 360 * 64); break;
    case kStrokeLine: XDrawLine(display, drawable, gc, s.x, s.y, s.x + s.w, s.y + s.h); break;
    case kOutlineBox: XDrawRectangle(display, drawable, gc, s.x, s.y, w, h); break;
    case kOutlineArc: XDrawArc(display, drawable, gc, s.x, s.y, w, h, 0, 360 * 64); break;
    default: XFillRectangle(display, drawable, gc, s.x, s.y, w, h);
  }
}

// What a plain Xlib client does for a raise, which leaves the object on
// top of all it meets: draw the object, each attribute it uses set, into the
// window and the pixmap and flush. The objects that the last timed raises
// raised, so that both sides draw the same shapes.
double RawDraws(const MixedPage& page) {
  Display* display = BenchDisplay();
  static GC windowGC = XCreateGC(display, BenchWindow(), 0, nullptr);
  static GC pixmapGC = XCreateGC(display, BackingPixmap, 0, nullptr);
  return Timed([&] {
           for (int number : page.changed) {
             const MixedShape& s = page.shapes[static_cast<size_t>(number - 1)];
             DrawMixed(display, BenchWindow(), windowGC, s);
             DrawMixed(display, BackingPixmap, pixmapGC, s);
             XFlush(display);  // each change shown as it comes, as the receiver shows it
           }
         }) / static_cast<double>(page.changed.size());
}

// What a plain Xlib client does for the same change: clip to the area the
// object was and is in, clear it, draw what meets it bottom first, copy it
// to the window and flush, for the objects that the last timed changes
// changed. The objects that meet each area are found before the timing
// starts.
double RawRepaints(MixedPage& page, const ChangeKind& kind) {
  static GC gc = XCreateGC(BenchDisplay(), BackingPixmap, 0, nullptr);
  Display* display = BenchDisplay();
  struct Repaint {
    XRectangle area;
    std::vector<const MixedShape*> drawn;
  };
  std::vector<Repaint> repaints;
  for (int number : page.changed) {
    const MixedShape& s = page.shapes[static_cast<size_t>(number - 1)];
    // A rectangle fills its box exactly; the server may round an arc's
    // edge a pixel past it; a stroke reaches half its width past it.
    const int m = ReachOf(s), stroke = s.kind >= kStrokeLine ? 1 : 0;
    Repaint r;
    r.area = {static_cast<short>(std::max(0, std::min(s.x, s.x + kind.dx) - m)),
              static_cast<short>(std::max(0, std::min(s.y, s.y + kind.dy) - m)),
              static_cast<unsigned short>(s.w + std::abs(kind.dx) + 2 * m + stroke),
              static_cast<unsigned short>(s.h + std::abs(kind.dy) + 2 * m + stroke)};
    for (const MixedShape& other : page.shapes)
      if (Meets(other, r.area)) r.drawn.push_back(&other);
    repaints.push_back(std::move(r));
  }
  return Timed([&] {
           for (Repaint& r : repaints) {
             XSetClipRectangles(display, gc, 0, 0, &r.area, 1, Unsorted);
             XSetForeground(display, gc, PixelTable[7]);
             XFillRectangle(display, BackingPixmap, gc, 0, 0, kPageWidth, kPageHeight);
             for (const MixedShape* s : r.drawn) DrawMixed(display, BackingPixmap, gc, *s);
             XCopyArea(display, BackingPixmap, BenchWindow(), gc, r.area.x, r.area.y,
                       r.area.width, r.area.height, r.area.x, r.area.y);
             XFlush(display);  // each change shown as it comes, as the receiver shows it
           }
         }) / kChanges;
}

double CreationUnits(MixedPage& page) {
  return In(page.doc, [] {
           for (int i = 0; i < kChanges; ++i)
             Dispatch(RectUnit(nextNumber++, Random(1200), Random(1000), 4 + Random(12),
                               4 + Random(12), Random(20)));
         }) / kChanges;
}

// Each kind of change on the page against its reference: a raise draws
// the object alone, so against a raw draw of it; any other change on a
// dense page against a raw repaint of its area, on a sparse one against a
// creation unit. raisesOnly: the raise row alone.
void ChangeRowsOn(MixedPage& page, const std::string& what, bool dense, bool raisesOnly) {
  ShowIndexed(page.doc);
  for (const ChangeKind& kind : kChangeKinds) {
    if (raisesOnly && kind.unit != RaiseUnit) continue;
    const std::string row = std::string("a change unit (") + kind.name + ") on " + what;
    auto change = [&] { return ChangeUnits(page, kind); };
    if (kind.unit == RaiseUnit) {
      // The client's CPU time of the same runs as well: the receiver's own
      // work apart from the server's and from the machine's other load.
      std::vector<double> cpuRaises, cpuRaw;
      auto raises = [&] {
        const double seconds = ChangeUnits(page, kind, kRaises);
        cpuRaises.push_back(lastCpuSeconds / kRaises);
        return seconds;
      };
      auto raw = [&] {
        const double seconds = RawDraws(page);
        cpuRaw.push_back(lastCpuSeconds / static_cast<double>(page.changed.size()));
        return seconds;
      };
      Report(row + " vs a raw draw of the object", kind.name,
             "raw Xlib draw of the same object", "<= 1.1", TimePairs(raises, raw));
      Report(row + " vs a raw draw of the object, the client's CPU time", kind.name,
             "raw Xlib draw of the same object", "<= 1.1", FiguresOf(cpuRaises, cpuRaw));
      // The first run carries what the first raise after the page settled
      // costs: the spread of the rows is mostly that run.
      std::fprintf(stderr, "raises, client CPU per raise in the order run (us):");
      for (double cpu : cpuRaises) std::fprintf(stderr, " %.1f", cpu * 1e6);
      std::fprintf(stderr, "\n");
    } else if (dense)
      Report(row + " vs a raw repaint of its area", kind.name, "raw Xlib repaint of the same area",
             "<= 1.1", TimePairs(change, [&] { return RawRepaints(page, kind); }));
    else
      Report(row + " vs a creation unit", kind.name, "a rectangle creation unit", "<= 20",
             TimePairs(change, [&] { return CreationUnits(page); }));
  }
}

// raisesOnly: the raise rows alone, on the same pages.
void ChangeRows(bool raisesOnly) {
  // Filled shapes, then pages whose three fifths are strokes.
  for (bool strokes : {false, true}) {
    const std::string of = strokes ? " of lines and outline shapes (widths 1-4)" : "";
    MixedPage dense = MakeMixedPage(kLarge, 4, 100, strokes);
    ChangeRowsOn(dense, "a dense page (100,000 objects of 4-100 px" + of + ")", true, raisesOnly);
    Discard(dense.doc);
    if (!strokes) continue;
    MixedPage sparse = MakeMixedPage(kLarge, 4, 12, true);
    ChangeRowsOn(sparse, "a sparse page (100,000 objects of 4-12 px" + of + ")", false,
                 raisesOnly);
    Discard(sparse.doc);
  }
  MixedPage sparse = MakeMixedPage(kLarge, 4, 12);
  ChangeRowsOn(sparse, "a sparse page (100,000 objects of 4-12 px)", false, raisesOnly);
  if (raisesOnly) {
    Discard(sparse.doc);
    return;
  }
  // The oldest objects against the newest that no delete took: a look-up
  // that walks the list from either end shows as a ratio away from 1.
  std::vector<int> live = sparse.live;
  std::sort(live.begin(), live.end());
  auto colours = [&](size_t first) {
    return In(sparse.doc, [&live, first] {
             for (size_t i = first; i < first + kChanges; ++i)
               Dispatch(ColourUnit(live[i], nextNumber++ % 20));
           }) / kChanges;
  };
  Report("a colour change of the 40 oldest objects vs the 40 newest, 100,000 objects",
         "the oldest", "the newest", "0.83-1.2",
         TimePairs([&] { return colours(0); }, [&] { return colours(live.size() - kChanges); }));
  Discard(sparse.doc);
}

// A burst of creation units on a fresh page, dispatched in the drain's
// batches, each followed by what the drain does after a batch (untimed),
// then the first change unit, timed: it should cost what a change on a
// settled page costs.
double FirstChangeAfter(int burst) {
  TavoPageList* doc = new TavoPageList;
  Show(doc);
  TavoPageList* saved = TheDocument;
  TheDocument = doc;
  double indexing = 0;
  for (int i = 1; i <= burst; ++i) {
    Dispatch(RectUnit(i, Random(1200), Random(1000), 4 + Random(12), 4 + Random(12), Random(20)));
    if (i % 256 == 0 || i == burst) {
      const double start = Now();
      IndexArrivals();
      indexing += Now() - start;
    }
  }
  std::fprintf(stderr, "burst of %d: indexing %.0f ns a unit\n", burst, indexing / burst * 1e9);
  const int number = 1 + Random(burst);
  const double seconds = Timed([number] { Dispatch(ColourUnit(number, nextNumber++ % 20)); });
  // What a change costs on the page once it has settled, for comparison.
  std::vector<double> settled;
  for (int i = 0; i < 9; ++i) {
    const int other = 1 + Random(burst);
    settled.push_back(Timed([other] { Dispatch(ColourUnit(other, nextNumber++ % 20)); }));
  }
  std::sort(settled.begin(), settled.end());
  std::fprintf(stderr, "burst of %d: first change %.0f us, later changes %.0f us (median)\n",
               burst, seconds * 1e6, settled[settled.size() / 2] * 1e6);
  TheDocument = saved;
  Discard(doc);
  return seconds;
}

void BurstRows() {
  MixedPage page = MakeMixedPage(kSmall, 4, 12);
  for (int burst : {100000, 1000000})
    Report("the first change unit after a burst of " + std::to_string(burst) +
               " creation units vs a creation unit",
           "first change", "a rectangle creation unit", "<= 20",
           TimePairs([burst] { return FirstChangeAfter(burst); },
                     [&] { return CreationUnits(page); }));
  Discard(page.doc);
}

// The members of group `g` of a page of count objects: 500 spread over
// the page, none shared with another group of the same page while
// 500 * (g + 1) <= count (97 has no factor in common with 1,000 or 100,000).
std::vector<int> Members(int count, int g) {
  std::vector<int> members;
  for (int i = 500 * g; i < 500 * (g + 1); ++i) members.push_back(1 + (i * 97) % count);
  return members;
}

// Each timed run groups objects that are in no group yet, on a page made
// afresh outside the timing: members grouped before are found inside their
// groups and leave no layer, and on the small page every object would be.
void GroupRow() {
  constexpr int kGroups = 2;
  auto at = [](int count) {
    TavoPageList* doc = DocumentOf(count);
    ShowIndexed(doc);
    std::vector<std::vector<int>> members;
    for (int g = 0; g < kGroups; ++g) members.push_back(Members(count, g));
    const double seconds = In(doc, [&] {
      for (const std::vector<int>& group : members) Dispatch(GroupUnit(nextNumber++, group));
    });
    Discard(doc);
    return seconds / kGroups;
  };
  Report("a group unit of 500 members, 1k -> 100k objects on the page", "at 100,000 objects",
         "at 1,000 objects", "growth <= 1.5",
         TimePairs([&] { return at(kLarge); }, [&] { return at(kSmall); }));
}

void DeletedRow() {
  TavoPageList remembered;
  TavoDrawList* layer = remembered.CurrentLayer();
  std::vector<DrawObject*> objects;
  TavoPageList* saved = TheDocument;
  TheDocument = &remembered;
  for (int i = 1; i <= kLarge; ++i) Dispatch(RectUnit(i, i % 1200, i % 900, 5, 5, 1));
  TheDocument = saved;
  for (ListNode* node = layer->Head(); node; node = node->next)
    objects.push_back(static_cast<DrawObject*>(node->element));
  TavoPageList* doc = new TavoPageList;
  auto create = [doc] {
    return In(doc, [] {
             for (int i = 0; i < 200; ++i) Dispatch(RectUnit(nextNumber++, 50, 50, 8, 8, 2));
           }) / 200;
  };
  auto with = [&] {
    for (DrawObject* object : objects) TheDeletedList.Append(layer, object);
    double s = create();
    TheDeletedList.Clear();
    return s;
  };
  Report("a creation unit with 100,000 deleted objects remembered vs none",
         "100,000 remembered", "none remembered", "<= 1.2", TimePairs(with, create));
  Discard(doc);
}

void TextAndFreeHandRows(TavoPageList* small, TavoPageList* large) {
  ShowIndexed(small);
  ShowIndexed(large);
  auto textRun = [](TavoPageList* doc) {
    return In(doc, [] {
      int number = nextNumber++;
      Dispatch(TextUnit(number, nextNumber++, 200, 200));
      for (int i = 0; i < 5; ++i) Dispatch(CharUnit(number, static_cast<char>('a' + i), i));
    });
  };
  Report("a text run (text unit and 5 characters), 1k -> 100k objects", "at 100,000 objects",
         "at 1,000 objects", "growth <= 1.5",
         TimePairs([&] { return textRun(large); }, [&] { return textRun(small); }));
  auto stroke = [](TavoPageList* doc) {
    return In(doc, [] {
             for (int k = 0; k < 20; ++k) {
               int first = nextNumber;
               for (int i = 0; i < 10; ++i)
                 Dispatch(LineUnit(nextNumber++, 300 + 5 * i, 300, 305 + 5 * i, 310, 2, 2));
               Dispatch(FreeHandUnit(nextNumber++, first, first + 9));
             }
           }) / 20;
  };
  Report("a freehand stroke (10 segments and the stroke), 1k -> 100k objects",
         "at 100,000 objects", "at 1,000 objects", "growth <= 1.5",
         TimePairs([&] { return stroke(large); }, [&] { return stroke(small); }));
}

// The text so far drawn with plain Xlib in the text run's colour, the
// font set each time as the other raw references set each attribute.
void DrawRawText(Display* display, Drawable drawable, GC gc, const XFontStruct* font, int x,
                 int y, const char* text, int length) {
  XSetForeground(display, gc, PixelTable[1]);
  XSetFont(display, gc, font->fid);
  XDrawString(display, drawable, gc, x, y, text, length);
}

// Text runs at random places of the page of DocumentOf(kLarge) against
// what a plain Xlib client does for the same: for each character, clip to
// the box of its ink, clear it, draw the rectangles that meet it and the
// text so far, copy it to the window and flush. What meets each box is found before
// the timing starts. The receiver draws a text that is on top over itself,
// so the same runs also against a client that does that: the text so far
// drawn into the window and the pixmap for each character, and flushed.
void TextRunRow(TavoPageList* large) {
  constexpr int kRuns = 10;
  constexpr int kChars = 5;
  ShowIndexed(large);
  // Timed as one run of kRuns, like the raw side: no wait for the server
  // between runs.
  auto textRuns = [large] {
    std::vector<std::pair<int, int>> places;
    for (int n = 0; n < kRuns; ++n) places.push_back({20 + Random(1200), 20 + Random(940)});
    return In(large, [&places] {
             for (const auto& [x, y] : places) {
               int number = nextNumber++;
               Dispatch(TextUnit(number, nextNumber++, x, y));
               for (int i = 0; i < kChars; ++i)
                 Dispatch(CharUnit(number, static_cast<char>('a' + i), i));
             }
           }) / kRuns;
  };
  Display* display = BenchDisplay();
  static GC gc = XCreateGC(display, BackingPixmap, 0, nullptr);
  XFontStruct* font = CachedFontInfo(LoadFont(display, "Times-Roman", 14.0f));
  if (!font) {
    std::fprintf(stderr, "scale_bench: no font for the text run\n");
    return;
  }
  const char text[kChars + 1] = "abcde";
  // Where the raw side's runs start, their baselines where the receiver puts them.
  auto rawOrigins = [font] {
    std::vector<std::pair<int, int>> origins;
    for (int n = 0; n < kRuns; ++n)
      origins.push_back({20 + Random(1200), 20 + Random(940) + font->ascent});
    return origins;
  };
  auto rawRuns = [&] {
    struct Repaint {
      XRectangle area;
      std::vector<int> drawn;  // the rectangles' numbers
    };
    std::vector<std::vector<Repaint>> runs(kRuns);
    const std::vector<std::pair<int, int>> origins = rawOrigins();
    for (size_t n = 0; n < runs.size(); ++n) {
      std::vector<Repaint>& run = runs[n];
      const auto [x, y] = origins[n];
      int pen = x;
      for (int k = 0; k < kChars; ++k) {
        int direction, ascent, descent;
        XCharStruct ink{};
        XTextExtents(font, text + k, 1, &direction, &ascent, &descent, &ink);
        Repaint r;
        r.area = {static_cast<short>(pen + ink.lbearing), static_cast<short>(y - ink.ascent),
                  static_cast<unsigned short>(ink.rbearing - ink.lbearing),
                  static_cast<unsigned short>(ink.ascent + ink.descent)};
        pen += ink.width;
        for (int i = 1; i <= kLarge; ++i) {
          const SmallRect s = SmallRectOf(i);
          if (Meets(MixedShape{s.x, s.y, s.w, s.h, s.colour, false}, r.area)) r.drawn.push_back(i);
        }
        run.push_back(std::move(r));
      }
    }
    return Timed([&] {
             for (size_t n = 0; n < runs.size(); ++n)
               for (int k = 0; k < kChars; ++k) {
                 const Repaint& r = runs[n][static_cast<size_t>(k)];
                 XSetClipRectangles(display, gc, 0, 0, const_cast<XRectangle*>(&r.area), 1,
                                    Unsorted);
                 XSetForeground(display, gc, PixelTable[7]);
                 XFillRectangle(display, BackingPixmap, gc, 0, 0, kPageWidth, kPageHeight);
                 for (int i : r.drawn) {
                   const SmallRect s = SmallRectOf(i);
                   XSetForeground(display, gc, PixelTable[s.colour]);
                   XFillRectangle(display, BackingPixmap, gc, s.x, s.y,
                                  static_cast<unsigned>(s.w), static_cast<unsigned>(s.h));
                 }
                 DrawRawText(display, BackingPixmap, gc, font, origins[n].first,
                             origins[n].second, text, k + 1);
                 XCopyArea(display, BackingPixmap, BenchWindow(), gc, r.area.x, r.area.y,
                           r.area.width, r.area.height, r.area.x, r.area.y);
                 XFlush(display);  // each character shown as it comes
               }
           }) / kRuns;
  };
  auto reportAgainst = [&textRuns](const std::string& raw, const std::string& same,
                                   const std::function<double()>& reference) {
    Report("a text run (text unit and 5 characters) on a page of 100,000 objects vs a raw " + raw,
           "the text run", "raw Xlib " + same, "<= 1.1", TimePairs(textRuns, reference));
  };
  reportAgainst("repaint of its area", "repaint of the same area", rawRuns);
  static GC windowGC = XCreateGC(display, BenchWindow(), 0, nullptr);
  static GC pixmapGC = XCreateGC(display, BackingPixmap, 0, nullptr);
  auto rawDraws = [&] {
    const std::vector<std::pair<int, int>> origins = rawOrigins();
    return Timed([&] {
             for (const auto& [x, y] : origins)
               for (int k = 0; k < kChars; ++k) {
                 DrawRawText(display, BenchWindow(), windowGC, font, x, y, text, k + 1);
                 DrawRawText(display, BackingPixmap, pixmapGC, font, x, y, text, k + 1);
                 XFlush(display);  // each character shown as it comes
               }
           }) / kRuns;
  };
  reportAgainst("draw of the text", "draw of the same text", rawDraws);
}

// A stroke that the presenter lengthens: each points unit should cost the
// points it brings, not the points the stroke holds already.
void AppendRow() {
  constexpr int kPiece = 1243;
  // Rows of 1,000 points from `top` down; the points held stand below
  // those appended, so that both strokes repaint the same around the new.
  auto piece = [](int start, int top) {
    std::vector<XPoint> points(kPiece);
    for (int i = 0; i < kPiece; ++i)
      points[i] = {static_cast<short>(100 + (start + i) % 1000),
                   static_cast<short>(top + ((start + i) / 1000 * 3) % 300)};
    return points;
  };
  // A page showing a stroke of `held` points, drawn from one segment, under
  // `cover` small rectangles.
  auto strokeOf = [&](int held, int cover) {
    TavoPageList* saved = TheDocument;
    TheDocument = new TavoPageList;
    Dispatch(LineUnit(1, 100, 200, 101, 200, 2, 2));
    Dispatch(FreeHandUnit(2, 1, 1));
    for (int sent = 0; sent < held; sent += kPiece) Dispatch(PointsUnit(2, piece(sent, 600)));
    for (int i = 1; i <= cover; ++i) {
      const SmallRect r = SmallRectOf(i);
      Dispatch(RectUnit(i + 2, r.x, r.y, r.w, r.h, r.colour));
    }
    TavoPageList* made = TheDocument;
    TheDocument = saved;
    if (cover > 0)
      ShowIndexed(made);
    else
      Show(made);
    return made;
  };
  // Each run appends the same units to a stroke made afresh outside the
  // timing: the strokes hold 5,000 and 500,000 points in every run, and
  // where the units go stands as far from what they hold.
  constexpr int kUnits = 20;
  using Units = std::vector<std::vector<XPoint>>;
  auto appendTo = [&](int held, Units units, int cover = 0) {
    return [&strokeOf, held, units, cover] {
      TavoPageList* doc = strokeOf(held, cover);
      const double seconds = In(doc, [&units] {
        for (const std::vector<XPoint>& points : units) Dispatch(PointsUnit(2, points));
      });
      Discard(doc);
      return seconds / static_cast<double>(units.size());
    };
  };
  auto growthRow = [&](const std::string& what, const Units& units) {
    Report(what + ", stroke of 5,000 -> 500,000 points", "to a stroke of 500,000 points",
           "to a stroke of 5,000 points", "growth <= 2",
           TimePairs(appendTo(500000, units), appendTo(5000, units)));
  };
  Units pieces;
  for (int k = 1; k <= kUnits; ++k) pieces.push_back(piece(k * kPiece, 100));
  growthRow("a points unit of 1,243 points", pieces);
  // Units of 100 points: among the held points, away from them, and each
  // spread over the whole page.
  constexpr int kHundred = 100;
  auto hundreds = [](int top, bool spread) {
    Units units(kUnits, std::vector<XPoint>(kHundred));
    int next = 0;
    for (std::vector<XPoint>& points : units)
      for (XPoint& point : points) {
        point = spread ? XPoint{static_cast<short>((next * 397) % 1200),
                                static_cast<short>((next * 271) % 960)}
                       : XPoint{static_cast<short>(100 + next % 1000),
                                static_cast<short>(top + (next / 1000 * 3) % 300)};
        ++next;
      }
    return units;
  };
  growthRow("a points unit of 100 points near the held points", hundreds(600, false));
  growthRow("a points unit of 100 points away from the held points", hundreds(100, false));
  growthRow("a points unit of 100 points spread over the page", hundreds(0, true));
  // The same strokes under 100,000 small rectangles, lengthened away from
  // their held points: each unit repaints the area of its segments, where
  // the stroke draws only those segments, of whatever length it is.
  Report("a points unit of 100 points away from the held points of a stroke under 100,000 "
         "objects, stroke of 5,000 -> 500,000 points",
         "to a stroke of 500,000 points", "to a stroke of 5,000 points", "growth <= 2",
         TimePairs(appendTo(500000, hundreds(100, false), kLarge),
                   appendTo(5000, hundreds(100, false), kLarge)));
}

std::string Rect(int i, int position) {
  char element[160];
  std::snprintf(element, sizeof element,
                "<FILLEDRECT x=%d y=%d width=8 height=8 fcolor=%d position=%d></FILLEDRECT>\n",
                (i * 37) % 1200, (i * 53) % 960, i % 20, position);
  return element;
}

void WriteText(const char* name, const std::string& text) {
  FILE* out = std::fopen(name, "w");
  std::fputs(text.c_str(), out);
  std::fclose(out);
}

double LibraryRead(const char* name) {
  TavoPageList* doc = nullptr;
  double s = Timed([&] {
    doc = new TavoPageList(name);
    doc->Load(name);
  });
  // As the receiver lets a document go: the destructor leaves its pages
  // and layers, and every later read would grow into untouched memory.
  ReleaseDocument(doc);
  return s;
}

void LoadRows() {
  std::string inOrder = "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n";
  std::string reversed = inOrder, interleaved = inOrder;
  for (int i = 0; i < kLarge; ++i) {
    inOrder += Rect(i, i + 1);
    reversed += Rect(i, kLarge - i);
  }
  for (int i = 0; i < kLarge / 2; ++i) interleaved += Rect(i, 2 * i + 1);
  interleaved += "</LAYER>\n<LAYER orient=bottomleft>\n";
  for (int i = 0; i < kLarge / 2; ++i) interleaved += Rect(i, 2 * i + 2);
  const std::string end = "</LAYER>\n</PAGE>\n</DOC>\n";
  WriteText("inorder.wb", inOrder + end);
  WriteText("reversed.wb", reversed + end);
  WriteText("interleaved.wb", interleaved + end);
  auto read = [](const char* name) { return [name] { return LibraryRead(name); }; };
  Report("loading 100,000 objects whose stacking order is reversed vs in layer order",
         "reversed", "in layer order", "<= 1.5",
         TimePairs(read("reversed.wb"), read("inorder.wb")));
  Report("loading 100,000 objects in two interleaved layers vs in layer order",
         "two interleaved layers", "in layer order", "<= 1.5",
         TimePairs(read("interleaved.wb"), read("inorder.wb")));

}

// The heap in use (blocks taken from the heap and blocks mapped on their
// own): what the objects keep, whatever the heap has reserved or touched
// ahead of them.
size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// What a loaded document keeps under the receiver's heap policy, with its
// objects, their nodes, the index of numbers and the spatial index of the
// page all live: the heap in use that the load, a look-up, the index's
// build and a change add, for objects of mixed sizes. Resident memory
// cannot tell it once the heap grows in large steps.
void MemoryRow() {
  std::string text = "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n";
  const std::vector<MixedShape> shapes = MixedShapes(kLarge, 4, 100, false);
  for (int i = 0; i < kLarge; ++i) {
    const MixedShape& s = shapes[static_cast<size_t>(i)];
    char element[200];
    std::snprintf(element, sizeof element,
                  "<%s x=%d y=%d width=%d height=%d fcolor=%d position=%d></%s>\n",
                  s.ellipse ? "FILLEDCIRC" : "FILLEDRECT", s.x, s.y, s.w, s.h, s.colour, i + 1,
                  s.ellipse ? "FILLEDCIRC" : "FILLEDRECT");
    text += element;
  }
  WriteText("memory.wb", text + "</LAYER>\n</PAGE>\n</DOC>\n");
  text.clear();
  text.shrink_to_fit();
  const size_t before = HeapInUse();
  Dispatch(DocumentUnit("memory.wb"));
  const size_t loaded = HeapInUse();
  FindObject(TheDocument->CurrentPage(), kLarge / 2);
  const size_t numbered = HeapInUse();
  IndexShownPage(SIZE_MAX);
  Dispatch(ColourUnit(kLarge / 2, 3));
  const size_t after = HeapInUse();
  auto perObject = [](size_t from, size_t to) {
    return (static_cast<double>(to) - static_cast<double>(from)) / kLarge;
  };
  std::fprintf(stderr,
               "heap in use: objects and nodes %.0f, the index of numbers %.0f, the spatial "
               "index %.0f B per object (sizeof: rectangle %zu, ellipse %zu, list node %zu and "
               "its stamp %zu, display node %zu)\n",
               perObject(before, loaded), perObject(loaded, numbered), perObject(numbered, after),
               sizeof(FilledRect), sizeof(FilledCirc), sizeof(ListNode), sizeof(uint64_t),
               sizeof(DisplayNode));
  // Another allocator (a sanitizer's) leaves the C library's heap empty.
  const double kept = after > before ? perObject(before, after) : std::nan("");
  rows.push_back({"heap in use kept by 100,000 loaded objects of 4-100 px with their nodes, the "
                  "index of numbers and the spatial index, under the receiver's heap policy "
                  "(bytes per object)",
                  "", "", "<= 300", PairedFigures{kept, 0, 0}});
  TheDeletedList.Clear();
  ReleaseDocument(TheDocument);
  TheDocument = new TavoPageList;
}

void PagesRows() {
  auto pages = [](int count) {
    std::string text = "<DOC orient=bottomleft>\n";
    for (int i = 0; i < count; ++i)
      text += "<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n" + Rect(i, 1) +
              "</LAYER>\n</PAGE>\n";
    return text + "</DOC>\n";
  };
  WriteText("pages10.wb", pages(10));
  WriteText("pages2000.wb", pages(2000));
  WriteText("pages10000.wb", pages(10000));
  WriteText("pages20000.wb", pages(20000));
  auto unit = [](const char* name) {
    double s = Timed([name] { Dispatch(DocumentUnit(name)); });
    TheDeletedList.Clear();
    ReleaseDocument(TheDocument);
    TheDocument = new TavoPageList;
    return s;
  };
  Report("a document unit of 10,000 pages vs the library's read alone", "the document unit",
         "the library's read", "<= 2",
         TimePairs([&] { return unit("pages10000.wb"); },
                   [] { return LibraryRead("pages10000.wb"); }));
  // Per page, less what a document of 10 pages costs (its median), which
  // is mostly the redraw of one page: linear growth keeps it at 1.
  std::vector<double> tens;
  for (int i = 0; i < 15; ++i) tens.push_back(unit("pages10.wb"));
  std::nth_element(tens.begin(), tens.begin() + 7, tens.end());
  const double ten = tens[7];
  auto beyondTen = [&](const char* name, double times) {
    return [&unit, ten, name, times] { return (unit(name) - ten) * times; };
  };
  Report("a document unit, time per page beyond a document of 10 pages, 2,000 -> 20,000 pages",
         "20,000 pages", "2,000 pages, times 10", "growth <= 1.5",
         TimePairs(beyondTen("pages20000.wb", 1), beyondTen("pages2000.wb", 10)));
}

// A presenter's page for the zoom rows: rectangles, ellipses and lines of
// 4-100 px and texts of five characters, numbered 1 to kZoomObjects.
constexpr int kZoomObjects = 10000;
constexpr char kWord[] = "abcde";
constexpr float kTextSize = 14.0f;  // what TextUnit sends

enum class Kind { kRect, kEllipse, kLine, kText };
struct ZoomShape {
  Kind kind;
  int x, y, w, h, colour, width;
};

std::vector<ZoomShape> ZoomShapes() {
  std::vector<ZoomShape> shapes;
  for (int i = 0; i < kZoomObjects; ++i) {
    // Three of ten rectangles, three ellipses, three lines, one text.
    const int roll = i % 10;
    ZoomShape s;
    s.kind = roll < 3 ? Kind::kRect : roll < 6 ? Kind::kEllipse : roll < 9 ? Kind::kLine : Kind::kText;
    s.w = 4 + Random(97);
    s.h = 4 + Random(97);
    s.x = Random(kPageWidth - s.w);
    s.y = Random(kPageHeight - s.h);
    s.colour = Random(20);
    s.width = 1 + Random(4);
    shapes.push_back(s);
  }
  return shapes;
}

TavoPageList* ZoomDocument(const std::vector<ZoomShape>& shapes) {
  TavoPageList* saved = TheDocument;
  TheDocument = new TavoPageList;
  int number = 1;
  for (const ZoomShape& s : shapes) {
    switch (s.kind) {
      case Kind::kRect: Dispatch(RectUnit(number, s.x, s.y, s.w, s.h, s.colour)); break;
      case Kind::kEllipse: Dispatch(EllipseUnit(number, s.x, s.y, s.w, s.h, s.colour)); break;
      case Kind::kLine:
        Dispatch(LineUnit(number, s.x, s.y, s.x + s.w, s.y + s.h, s.colour, s.width));
        break;
      case Kind::kText:
        Dispatch(TextUnit(number, number, s.x, s.y));
        for (int i = 0; kWord[i]; ++i) Dispatch(CharUnit(number, kWord[i], i));
        break;
    }
    ++number;
  }
  TavoPageList* made = TheDocument;
  TheDocument = saved;
  return made;
}

// As the Zoom field takes what a user types.
void TypeZoom(const char* typed) {
  XmTextFieldSetString(ZoomField, const_cast<char*>(typed));
  ZoomCB(ZoomField, nullptr, nullptr);
}

// The page shown at `typed` with its index built, as after a quiet while.
void ShownAt(TavoPageList* doc, const char* typed, float zoom) {
  In(doc, [typed, zoom] {
    if (TheDocument->zoom != zoom) TypeZoom(typed);
    IndexShownPage(SIZE_MAX);
  });
}

// Plain Xlib drawing of the page at half size: clear the pixmap, draw each
// shape scaled, copy it to the window. The font is loaded beforehand, as a
// client that has drawn at this size once keeps it.
double RawHalfPage(const std::vector<ZoomShape>& shapes) {
  static GC gc = XCreateGC(BenchDisplay(), BackingPixmap, 0, nullptr);
  Display* display = BenchDisplay();
  static Font font = LoadFont(display, "Times-Roman", kTextSize / 2);
  return Timed([&] {
    XSetForeground(display, gc, PixelTable[7]);
    XFillRectangle(display, BackingPixmap, gc, 0, 0, kPageWidth, kPageHeight);
    XSetFont(display, gc, font);
    for (const ZoomShape& s : shapes) {
      XSetForeground(display, gc, PixelTable[s.colour]);
      const int x = s.x / 2, y = s.y / 2;
      const unsigned w = static_cast<unsigned>(s.w / 2), h = static_cast<unsigned>(s.h / 2);
      switch (s.kind) {
        case Kind::kRect: XFillRectangle(display, BackingPixmap, gc, x, y, w, h); break;
        case Kind::kEllipse: XFillArc(display, BackingPixmap, gc, x, y, w, h, 0, 360 * 64); break;
        case Kind::kLine:
          XSetLineAttributes(display, gc, static_cast<unsigned>(std::max(1, s.width / 2)),
                             LineSolid, CapRound, JoinRound);
          XDrawLine(display, BackingPixmap, gc, x, y, x + static_cast<int>(w),
                    y + static_cast<int>(h));
          break;
        case Kind::kText:
          XDrawString(display, BackingPixmap, gc, x, y, kWord, static_cast<int>(sizeof kWord - 1));
          break;
      }
    }
    XCopyArea(display, BackingPixmap, BenchWindow(), gc, 0, 0, kPageWidth, kPageHeight, 0, 0);
  });
}

void ZoomRows() {
  const std::vector<ZoomShape> shapes = ZoomShapes();
  TavoPageList* doc = ZoomDocument(shapes);
  auto zoom = [doc] {
    ShownAt(doc, "100%", 1.0f);
    return In(doc, [] { TypeZoom("50%"); });
  };
  Report("a zoom change to 50% on 10,000 objects vs the raw drawing of the scaled page",
         "the Zoom field, 100% to 50%", "the page at 50%, plain Xlib", "<= 1.05",
         TimePairs(zoom, [&shapes] { return RawHalfPage(shapes); }));
  // The same objects on both sides, so that both repaint the same areas;
  // both come after a whole redraw, which leaves the caches alike.
  std::vector<int> changed;
  for (int i = 0; i < 10; ++i) changed.push_back(1 + Random(kZoomObjects));
  auto colours = [&](bool zoomFirst) {
    double total = 0;
    for (int number : changed) {
      if (zoomFirst) {
        ShownAt(doc, "100%", 1.0f);
        In(doc, [] { TypeZoom("50%"); });
      } else {
        ShownAt(doc, "50%", 0.5f);
        In(doc, [] { RedrawPage(TheDocument->CurrentPage()); });
      }
      total += In(doc, [number] { Dispatch(ColourUnit(number, nextNumber++ % 20)); });
    }
    return total / static_cast<double>(changed.size());
  };
  Report("the first colour unit after a zoom to 50% vs one at an unchanged zoom, 10,000 objects",
         "just after the zoom", "the zoom unchanged", "<= 1.2",
         TimePairs([&] { return colours(true); }, [&] { return colours(false); }));
  TypeZoom("100%");
  Discard(doc);
}

void PrintTable() {
  std::printf("| what | A | B | median A | median B | ratio A/B | spread | goal |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (const Row& r : rows) {
    if (r.a.empty()) {
      char figure[32] = "not measured";
      if (!std::isnan(r.figures.a)) std::snprintf(figure, sizeof figure, "%.0f", r.figures.a);
      std::printf("| %s | | | | | %s | | %s |\n", r.what.c_str(), figure, r.goal.c_str());
      continue;
    }
    std::printf("| %s | %s | %s | %.3g s | %.3g s | %.2f | %.0f%% | %s |\n", r.what.c_str(),
                r.a.c_str(), r.b.c_str(), r.figures.a, r.figures.b, r.figures.Ratio(),
                r.figures.spread * 100, r.goal.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // One group of rows alone: load, pages, changes, zoom or units; or the text
  // run, the group row or the raise rows alone.
  const char* only = argc > 1 ? argv[1] : nullptr;
  if (!OpenBenchViewer()) {
    std::fprintf(stderr, "scale_bench: no X server (set DISPLAY)\n");
    return 1;
  }
  char dir[] = "/tmp/scale_bench.XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) {
    std::perror("scale_bench: temporary directory");
    return 1;
  }
  // The heap grows as the receiver's does, for every row.
  GrowHeapInLargeSteps();
  MemoryRow();
  if (!only || std::strcmp(only, "load") == 0) LoadRows();
  if (!only || std::strcmp(only, "pages") == 0) PagesRows();
  if (!only || std::strcmp(only, "changes") == 0) ChangeRows(false);
  if (only && std::strcmp(only, "raise") == 0) ChangeRows(true);
  if (!only || std::strcmp(only, "burst") == 0) BurstRows();
  if (!only || std::strcmp(only, "zoom") == 0) ZoomRows();
  if (!only || std::strcmp(only, "units") == 0) {
    LineRow();
    TavoPageList* small = DocumentOf(kSmall);
    TavoPageList* large = DocumentOf(kLarge);
    GroupRow();
    DeletedRow();
    TextAndFreeHandRows(small, large);
    TextRunRow(large);
    AppendRow();
  }
  if (only && std::strcmp(only, "text") == 0) TextRunRow(DocumentOf(kLarge));
  if (only && std::strcmp(only, "group") == 0) GroupRow();
  if (only && std::strcmp(only, "append") == 0) AppendRow();
  PrintTable();
  std::string cleanup = std::string("rm -rf ") + dir;
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
