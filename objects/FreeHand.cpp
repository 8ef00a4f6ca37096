// Freehand strokes and the point lists the other polyline objects share.
#include "objects/FreeHand.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/EncodeRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/DrawContext.h"
#include "objects/Handles.h"
#include "objects/Segment.h"
#include "objects/Targets.h"

namespace {

// Point coordinates are 16-bit: a move wraps as the stored value does.
short Moved(short v, int d) {
  // The addition is done in unsigned arithmetic: 32767 moved by 1 becomes -32768.
  return static_cast<short>(static_cast<uint16_t>(static_cast<unsigned>(v) + static_cast<unsigned>(d)));
}

// number - k without overflow.
int NumberBefore(int number, int k) {
  // The subtraction wraps instead of overflowing: INT_MIN - 1 gives INT_MAX.
  return static_cast<int>(static_cast<unsigned>(number) - static_cast<unsigned>(k));
}
// DrawBounds taken back to page pixels, widened by the line's reach and a
// pixel of rounding, so that every segment it leaves out lies wholly
// outside them; everything is kept when they are not set.
struct PageCull {
  // The default keeps every segment.
  bool all = true;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // A segment is left out only when its bounding box lies wholly to one side of the cull box.
  bool Keeps(const XPoint& a, const XPoint& b) const {
    return all || (std::min(a.x, b.x) <= x2 && std::max(a.x, b.x) >= x1 &&
                   std::min(a.y, b.y) <= y2 && std::max(a.y, b.y) >= y1);
  }
};

// A box of target pixels taken back to page pixels, as PageCull holds it.
PageCull CullOf(float zoom, int dx, int dy, int linewidth, double x1, double y1, double x2,
                double y2) {
  PageCull cull;
  const double z = zoom;
  // The line's reach in target pixels is its width scaled by the zoom (but never less than the
  // page width), plus 2. At zoom 2 and width 3 the reach is 8, so a bound x1 of 100 with dx 0
  // gives a cull x1 of (100 - 8) / 2 - 1 = 45.
  const double reach = std::min(1e9, std::abs(static_cast<double>(linewidth)) * std::max(1.0, z)) + 2;
  cull.all = false;
  cull.x1 = (x1 - reach - dx) / z - 1;
  cull.x2 = (x2 + reach - dx) / z + 1;
  cull.y1 = (y1 - reach - dy) / z - 1;
  cull.y2 = (y2 + reach - dy) / z + 1;
  return cull;
}

PageCull CullFor(float zoom, int dx, int dy, int linewidth) {
  // Without bounds, or with a zoom that is zero, negative or NaN, everything is kept and nothing
  // is divided by the zoom.
  if (!DrawBounds.set || !(zoom > 0.0f)) return PageCull{};
  return CullOf(zoom, dx, dy, linewidth, static_cast<double>(DrawBounds.x1),
                static_cast<double>(DrawBounds.y1), static_cast<double>(DrawBounds.x2),
                static_cast<double>(DrawBounds.y2));
}

}  // namespace

// The caller owns the array, which is allocated with new[]. An empty list gives null.
XPoint* FreeHand::CopyPoints() const {
  const int n = PointCount();
  if (n == 0) return nullptr;
  XPoint* copy = new XPoint[n];
  for (int i = 0; i < n; i++) copy[i] = points[i];
  return copy;
}

FreeHand* FreeHand::Clone() {
  return new FreeHand(x, y, width, height, fcolor, linewidth, CopyPoints(), count, number);
}

// The spare capacity room_ counts only while points is still the array grown here (roomOf_);
// otherwise the list is taken as full. Capacity grows to the larger of n + k and 2n: 100 points
// plus 3 gives room for 200. k is cut back so that count never passes INT_MAX.
void FreeHand::AppendPoints(const XPoint* added, int k) {
  if (!added || k <= 0) return;
  const int n = PointCount();
  k = std::min(k, INT_MAX - n);
  const int room = points == roomOf_ ? room_ : n;
  if (k > room - n) {
    const int grown = static_cast<int>(std::min<long long>(
        INT_MAX, std::max<long long>(static_cast<long long>(n) + k, 2LL * n)));
    XPoint* bigger = new XPoint[grown];
    std::copy(points, points + n, bigger);
    delete[] points;
    points = bigger;
    roomOf_ = bigger;
    // The runs are told of the new array before the old one's place is reused.
    if (runs_) runs_->Rebase(bigger);
    room_ = grown;
  }
  std::copy(added, added + k, points + n);
  count = n + k;
  // The unit that brings the points pays for their boxes: the first repaint
  // that meets a long stroke does not take on all that came since.
  if (count >= kLongStroke) Runs();
}

// Strokes shorter than kLongStroke keep no runs and get null. Longer ones have their runs extended
// to cover every current point.
const SegmentRuns* FreeHand::Runs() {
  const int n = PointCount();
  if (n < kLongStroke) {
    runs_.reset();
    return nullptr;
  }
  if (!runs_) runs_ = std::make_unique<SegmentRuns>();
  runs_->Extend(points, n);
  return runs_.get();
}

// Segment i joins point i - 1 to point i. drawFrom_ skips the segments before an appended part.
// The runs are used only when culling, and they return segment indices in stroke order.
void FreeHand::DrawSegments(float zoom, int dx, int dy, bool closed) {
  const int n = PointCount();
  if (n == 0) return;
  auto draw = [&](const XPoint& p, const XPoint& q) {
    const Segment segment{ZoomShifted(p.x, zoom, dx), ZoomShifted(p.y, zoom, dy),
                          ZoomShifted(q.x, zoom, dx), ZoomShifted(q.y, zoom, dy)};
    ForEachTarget([&](Drawable target, GC gc) { DrawSegmentOn(target, gc, segment); });
  };
  // A repaint of a small area asks X only for the segments that reach it;
  // a long stroke finds them through its runs' boxes, in the same order.
  const PageCull cull = CullFor(zoom, dx, dy, linewidth);
  const int first = std::max(1, drawFrom_);
  const SegmentRuns* runs = cull.all ? nullptr : Runs();
  if (!runs) {
    for (int i = first; i < n; i++)
      if (cull.Keeps(points[i - 1], points[i])) draw(points[i - 1], points[i]);
  } else {
    // Reused across calls to avoid a new allocation on every repaint.
    static std::vector<int> found;  // kept: one search for each repaint
    found.clear();
    if (DrawBounds.rectCount < 2) {
      runs->Meeting(points, first, cull.x1, cull.y1, cull.x2, cull.y2, &found);
    } else {
      // Each of several areas apart: the box round them may hold the stroke.
      for (int r = 0; r < DrawBounds.rectCount; r++) {
        const XRectangle& a = DrawBounds.rects[r];
        const PageCull part =
            CullOf(zoom, dx, dy, linewidth, a.x, a.y, static_cast<double>(a.x) + a.width,
                   static_cast<double>(a.y) + a.height);
        runs->Meeting(points, first, part.x1, part.y1, part.x2, part.y2, &found);
      }
      // The separate searches can find a segment twice and out of order. Sorting and removing
      // duplicates draws each segment once, in stroke order.
      std::sort(found.begin(), found.end());
      found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    for (int i : found) draw(points[i - 1], points[i]);
  }
  // The closing edge is drawn without the cull, and even when drawFrom_ skips earlier segments.
  if (closed) draw(points[n - 1], points[0]);
}

void FreeHand::DrawAppended(float zoom, int from) {
  // From 0 or 1 the whole stroke is drawn. Larger values draw only the segments that end at from
  // or later, at no offset.
  drawFrom_ = std::max(1, from);
  Draw(zoom, 0, 0);
  // Restored so that later Draw calls draw the whole stroke.
  drawFrom_ = 1;
}

void FreeHand::Draw(float zoom, int dx, int dy) {
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  // A butt of 0 and style 0 give solid lines with round caps and joins.
  SetLineAttr(ZoomLineWidth(linewidth, zoom), 0, 0);
  DrawSegments(zoom, dx, dy, false);
}

void FreeHand::DrawShape(int dx, int dy, float zoom) { DrawSegments(zoom, dx, dy, false); }

void FreeHand::DrawHandles(float zoom) {
  if (selection != 1) return;
  const int n = PointCount();
  std::vector<HandleCentre> centres(n);
  for (int i = 0; i < n; i++)
    centres[i] = {ZoomValue(points[i].x, zoom), ZoomValue(points[i].y, zoom)};
  FillHandles(centres.data(), n, false);
}

void FreeHand::Move(int dx, int dy) {
  // The runs' boxes hold the old coordinates, so they are dropped and rebuilt on the next need.
  if (runs_) runs_->Clear();
  x = SaturateInt(static_cast<long long>(x) + dx);
  // x and y saturate while the points wrap, so at the extremes the box and the points can part.
  y = SaturateInt(static_cast<long long>(y) + dy);
  for (int i = 0, n = PointCount(); i < n; i++) {
    points[i].x = Moved(points[i].x, dx);
    points[i].y = Moved(points[i].y, dy);
  }
}

// Near one of the segments; beyond the two ends of a segment only its
// neighbours count.
int FreeHand::Contains(int px, int py) {
  const double qx = px, qy = py;
  // linewidth / 2 is integer division: width 5 gives a reach of 2 + 5 = 7.
  const double reach = linewidth / 2 + kHitMargin;
  for (int i = 0, n = PointCount(); i + 1 < n; i++) {
    const double ax = points[i].x, ay = points[i].y;
    const double bx = points[i + 1].x, by = points[i + 1].y;
    double t;
    // t is the projection of the point onto the segment, 0 at a and 1 at b. A vertical segment is
    // measured along y alone.
    if (ax != bx) {
      t = ((qx - ax) * (bx - ax) + (qy - ay) * (by - ay)) /
          ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    } else if (ay != by) {
      t = (qy - ay) / (by - ay);
    } else {
      // A stroke whose points all coincide is never hit.
      continue;  // a segment of length 0
    }
    if (t < 0.0 || t > 1.0) continue;
    const double fx = ax + t * (bx - ax) - qx, fy = ay + t * (by - ay) - qy;
    if (std::sqrt(fx * fx + fy * fy) <= reach) return 1;
  }
  return 0;
}

StateRecord* FreeHand::SwapPointState(StateRecord* state, bool withLineWidth) {
  // Returns the current state as a new record. A null state only captures that state and changes
  // nothing.
  StateRecord* previous = new StateRecord;
  previous->x = x;
  previous->y = y;
  previous->fcolor = fcolor;
  if (withLineWidth) previous->linewidth = linewidth;
  if (!state) return previous;
  // Moves the points by the difference first, so that they follow x and y. For x 10 and a state x
  // of 25, the move is 15.
  Move(SaturateInt(static_cast<long long>(state->x) - x),
       SaturateInt(static_cast<long long>(state->y) - y));
  // Set exactly after the move, because Move saturates.
  x = state->x;
  y = state->y;
  fcolor = state->fcolor;
  if (withLineWidth) linewidth = state->linewidth;
  return previous;
}

StateRecord* FreeHand::SwapState(StateRecord* state) { return SwapPointState(state, true); }

void FreeHand::WriteElement(FILE* out, const char* name, bool withStyle) {
  std::fprintf(out, "<%s x=%d y=%d width=%d height=%d fcolor=%d count=%d linewidth=%d", name, x, y,
               width, height, fcolor, count, linewidth);
  if (withStyle) std::fprintf(out, " linestyle=%d", linestyle);
  std::fprintf(out, " position=%d>\n", static_cast<int>(position));
  for (int i = 0, n = PointCount(); i < n; i++)
    std::fprintf(out, "<pt x=%d y=%d></pt>\n", points[i].x, points[i].y);
  std::fprintf(out, "</%s>\n", name);
}

void FreeHand::Write(FILE* out) { WriteElement(out, "FREEHAND", false); }

void FreeHand::WriteTemplate(FILE* out) { Write(out); }

// Expects at least one point, since points[0] is read; each caller shown here checks PointCount
// first. y is flipped to PostScript's upward axis.
void FreeHand::WritePostScriptPath(FILE* out, const char* caps, const char* paint) {
  std::fprintf(out, "newpath %d %d moveto c%d %s %d setlinewidth ", points[0].x,
               PaperHeight - points[0].y, fcolor, caps, linewidth);
  for (int i = 1, n = PointCount(); i < n; i++)
    std::fprintf(out, "%d %d lineto ", points[i].x, PaperHeight - points[i].y);
  std::fputs(paint, out);
}

void FreeHand::WritePostScript(FILE* out) {
  if (PointCount() == 0) return;
  // Clears any dash list an earlier object left in the PostScript state.
  std::fputs("[] 0 setdash \n ", out);
  WritePostScriptPath(out, "1 setlinecap 1 setlinejoin", "stroke\n");
}

MessageRecord* FreeHand::EncodePoints(int code, size_t size, int word40, int word56, int page,
                                      int* length) {
  MessageRecord* record = NewEncodedRecord(size, KIND_OBJECT, number, code, page, length);
  record->PutWord(StrokeFields::kColour, fcolor);
  record->PutWord(StrokeFields::kStyle, word40);
  record->PutWord(StrokeFields::kWidth, linewidth);
  // The numbers count back from the object's own number, wrapping rather than overflowing.
  record->PutWord(StrokeFields::kFirst, NumberBefore(number, count));
  record->PutWord(StrokeFields::kLast, NumberBefore(number, 1));
  // Written only when the record is big enough to hold these four bytes.
  if (size >= StrokeFields::kExtra + 4) record->PutWord(StrokeFields::kExtra, word56);
  return record;
}

MessageRecord* FreeHand::Encode(int page, int* length) {
  // A 56-byte record with style word 0.
  return EncodePoints(TYPE_FREEHAND, 56, 0, 0, page, length);
}
