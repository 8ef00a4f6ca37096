// Lines and arrows: drawing, hits, handles, elements and PostScript.
#include "objects/Line.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/EncodeRecord.h"
#include "base/PageFraction.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/Handles.h"
#include "objects/PostScriptDash.h"
#include "objects/Targets.h"

namespace {

// trunc(c x zoom + d) in single precision, for a coordinate that may be a
// sum beyond the int range.
long long ScaledShifted(long long c, float zoom, int d) {
  return TruncToInt(static_cast<float>(c) * zoom + static_cast<float>(d));
}
}  // namespace

Line* Line::Clone() {
  return new Line(x, y, width, height, ori, fcolor, linewidth, linestyle, arrowstyle, direction,
                  number, 0, 0);
}

void Line::Ends(long long bx, long long by, long long bw, long long bh, HeadPoint* start,
                HeadPoint* end) const {
  HeadPoint b0 = {bx, by}, b1 = {bx + bw, by + bh};
  if (ori == 0) {
    b0 = {bx, by + bh};
    b1 = {bx + bw, by};
  }
  *start = direction == 0 ? b0 : b1;
  *end = direction == 0 ? b1 : b0;
}

void Line::Draw(float zoom, int dx, int dy) {
  if (width == 0 && height == 0) return;
  SetDrawColour(PalettePixel(fcolor));
  SetLineAttr(linewidth, 0, linestyle);
  SetDrawFunction(GXcopy);
  if (arrowstyle >= 1 && arrowstyle <= 3) {
    DrawHeads(zoom, dx, dy);
    return;
  }
  if (arrowstyle != 0) return;
  // Always from B0 to B1, whatever the direction, so that dashes start at B0.
  const long long left = x, right = left + width;
  long long y0 = y, y1 = y0 + height;
  if (ori == 0) std::swap(y0, y1);
  Segment segment;
  if (static_cast<double>(zoom) == 1.0) {
    segment = {left + dx, y0 + dy, right + dx, y1 + dy};
  } else {
    SetLineAttr(ZoomLineWidth(linewidth, zoom), 0, linestyle);
    segment = {ScaledShifted(left, zoom, dx), ScaledShifted(y0, zoom, dy),
               ScaledShifted(right, zoom, dx), ScaledShifted(y1, zoom, dy)};
  }
  ForEachTarget([&](Drawable target, GC gc) { DrawSegmentOn(target, gc, segment); });
}

bool Line::HeadedEnds(float zoom, int dx, int dy, HeadPoint* start, HeadPoint* end, int* w) {
  const int w0 = linewidth > 1 ? linewidth : 2;
  SetLineAttr(w0, 0, 0);
  // Too short for its head: neither shaft nor head, at every zoom.
  const long long reach = 3LL * w0;
  if (!(std::llabs(width) > reach || std::llabs(height) > reach)) return false;
  if (static_cast<double>(zoom) == 1.0) {
    Ends(static_cast<long long>(x) + dx, static_cast<long long>(y) + dy, width, height, start,
         end);
    *w = w0;
    return true;
  }
  int sx, sy, sw, sh;
  GetScaledRect(zoom, &sx, &sy, &sw, &sh);
  Ends(static_cast<long long>(sx) + dx, static_cast<long long>(sy) + dy, sw, sh, start, end);
  // Shaft and heads scale with the zoom as a plain line's width does.
  *w = ZoomLineWidth(w0, zoom);
  SetLineAttr(*w, 0, 0);
  return true;
}

void Line::DrawHeads(float zoom, int dx, int dy) {
  HeadPoint start, end;
  int w;
  if (!HeadedEnds(zoom, dx, dy, &start, &end, &w)) return;
  // Style 1 has its head at the end point; 2 and 3 start with the head at
  // the start point.
  const bool tipAtEnd = arrowstyle == 1;
  const HeadPoint tail = tipAtEnd ? start : end, tip = tipAtEnd ? end : start;
  const ArrowHeadShape first = ArrowHead(tail, tip, w);
  const Segment shaft = {tail.x, tail.y, tip.x, tip.y};
  // The shaft follows the line style; heads are always solid.
  ForEachTarget([&](Drawable target, GC gc) {
    SetLineAttr(w, 0, linestyle);
    DrawSegmentOn(target, gc, shaft);
    SetLineAttr(w, 0, 0);
    DrawHeadOn(target, gc, first);
  });
  if (arrowstyle != 3) return;
  const ArrowHeadShape second = ArrowHead(start, end, w);
  ForEachTarget([&](Drawable target, GC gc) { DrawHeadOn(target, gc, second); });
}

// The far end is the scaled origin plus the scaled size, as the outline
// of a moving shape is drawn.
void Line::DrawShape(int dx, int dy, float zoom) {
  const float ax = static_cast<float>(x) * zoom + static_cast<float>(dx);
  const float ay = static_cast<float>(y) * zoom + static_cast<float>(dy);
  const float bx = ax + static_cast<float>(width) * zoom;
  const float by = ay + static_cast<float>(height) * zoom;
  Segment segment = {TruncToInt(ax), TruncToInt(ay), TruncToInt(bx), TruncToInt(by)};
  if (ori == 0) std::swap(segment.y1, segment.y2);
  ForEachTarget([&](Drawable target, GC gc) { DrawSegmentOn(target, gc, segment); });
}

StateRecord* Line::SwapState(StateRecord* state) { return SwapOutlineState(*this, state); }

void Line::DrawHandles(float zoom) {
  if (selection != 1) return;
  long long sx = ZoomValue(x, zoom), sy = ZoomValue(y, zoom);
  long long sw = ZoomValue(width, zoom), sh = ZoomValue(height, zoom);
  HandleCentre ends[2] = {{sx, sy}, {sx + sw, sy + sh}};
  if (ori == 0) {
    ends[0] = {sx + sw, sy};
    ends[1] = {sx, sy + sh};
  }
  FillHandles(ends, 2, false);
}

int Line::Contains(int px, int py) {
  int x1, y1, x2, y2;
  GetBBox(&x1, &y1, &x2, &y2);
  // The diagonal of the padded box along which the line runs.
  const bool sameSign = (width >= 0) == (height >= 0);
  const bool falling = ori != 0 ? sameSign : !sameSign;
  const double ax = falling ? x1 : x2, ay = y1;
  const double bx = falling ? x2 : x1, by = y2;
  double t;
  if (ax == bx) {
    if (ay == by) return 0;
    t = (py - ay) / (by - ay);
  } else {
    const double ex = bx - ax, ey = by - ay;
    t = ((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey);
  }
  if (t < 0.0 || t > 1.0) return 0;
  const double fx = ax + t * (bx - ax) - px, fy = ay + t * (by - ay) - py;
  return std::sqrt(fx * fx + fy * fy) <= linewidth / 2 + kHitMargin;
}

void Line::WriteElement(FILE* out) {
  std::fprintf(out,
               "<LINE x=%d y=%d width=%d height=%d fcolor=%d linewidth=%d linestyle=%d "
               "arrowstyle=%d ori=%d direction=%d position=%d></LINE>\n",
               x, y, width, height, fcolor, linewidth, linestyle, arrowstyle, ori, direction,
               static_cast<int>(position));
}

void Line::Write(FILE* out) {
  if (width == 0 && height == 0) return;
  WriteElement(out);
}

void Line::WriteTemplate(FILE* out) { WriteElement(out); }

void Line::WritePostScript(FILE* out) {
  WritePostScriptDash(out, linestyle);
  // Solid lines print with round caps, dashed ones with butt caps.
  const char* cap = linestyle == 0 ? "1" : "0";
  const long long paper = PaperHeight, h = height;
  const long long top = ori != 0 ? paper - y : paper - y - h;
  std::fprintf(out, "newpath c%d %d %lld moveto %s setlinecap %d setlinewidth %d %lld rlineto stroke\n",
               fcolor, x, top, cap, linewidth, width, ori != 0 ? -h : h);
  if (arrowstyle >= 1 && arrowstyle <= 3) WritePostScriptHeads(out);
}

void Line::WritePostScriptHeads(FILE* out) {
  std::fputs("[] 0 setdash\n", out);
  if (width == 0 && height == 0) return;
  HeadPoint start, end;
  Ends(x, y, width, height, &start, &end);
  // In PostScript the head at the end point comes first.
  if (arrowstyle != 2) WritePostScriptHead(out, ArrowHead(start, end, linewidth), fcolor, linewidth);
  if (arrowstyle != 1) WritePostScriptHead(out, ArrowHead(end, start, linewidth), fcolor, linewidth);
}

MessageRecord* Line::Encode(int page, int* length) {
  MessageRecord* record = NewEncodedRecord(LineFields::kEnd, KIND_OBJECT, number, TYPE_LINE, page, length);
  HeadPoint start, end;
  Ends(x, y, width, height, &start, &end);
  record->PutFloat(LineFields::kX1, PageFractionX(start.x));
  record->PutFloat(LineFields::kY1, PageFractionY(start.y));
  record->PutFloat(LineFields::kX2, PageFractionX(end.x));
  record->PutFloat(LineFields::kY2, PageFractionY(end.y));
  record->PutWord(LineFields::kColour, fcolor);
  record->PutWord(LineFields::kStyle, linestyle);
  record->PutWord(LineFields::kWidth, linewidth);
  record->PutWord(LineFields::kArrowStyle, arrowstyle);
  return record;
}
