/*
 * Produces the benchmark's shapes and two ways to draw them. MakeShapes fills a deterministic list
 * from a fixed seed; ShapeUnit encodes one shape as the object unit the receiver dispatches, with
 * coordinates as page fractions; DrawRaw draws the same shape with plain Xlib, setting the colour
 * and, for outlines, the line attributes on the GC each time.
 */
#include "bench/RawDrawing.h"

#include <algorithm>
#include <cstdlib>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "receiver/UnitValues.h"

std::vector<BenchShape> MakeShapes(int count) {
  std::vector<BenchShape> shapes;
  shapes.reserve(static_cast<size_t>(count));
  unsigned seed = 12345;
  // A linear congruential generator with a fixed seed, so every call yields the same shapes; the
  // low 8 bits are dropped before the modulo.
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % range);
  };
  for (int i = 0; i < count; ++i) {
    BenchShape s;
    // Codes cycle 2, 3, 4, 5: filled rectangle, outlined rectangle, filled ellipse, outlined
    // ellipse, as DrawRaw's switch draws them.
    s.code = 2 + i % 4;
    s.number = i + 1;
    s.x1 = next(1180);
    s.y1 = next(924);
    // Sides of 5 to 99 pixels; x2 is at most 1179 + 99 = 1278, y2 at most 923 + 99 = 1022.
    s.x2 = s.x1 + 5 + next(95);
    s.y2 = s.y1 + 5 + next(95);
    s.fcolor = next(kPaletteSize);
    s.linewidth = 1 + next(4);
    s.linestyle = next(6);
    shapes.push_back(s);
  }
  return shapes;
}

MessageRecord ShapeUnit(const BenchShape& s) {
  bool filled = s.code == 2 || s.code == 4;
  // Filled shapes carry a word at offset 64, outlined ones style and width at 56 and 60.
  MessageRecord r(filled ? 68 : 64);
  r.PutWord(MSG_KIND, KIND_OBJECT);
  r.PutWord(MSG_NUMBER, s.number);
  r.PutWord(MSG_CODE, s.code);
  r.PutWord(MSG_PAGE, 0);
  r.PutFloat(36, static_cast<float>(s.x1) / kFractionWidth);
  r.PutFloat(40, static_cast<float>(s.y1) / kFractionHeight);
  r.PutFloat(44, static_cast<float>(s.x2) / kFractionWidth);
  r.PutFloat(48, static_cast<float>(s.y2) / kFractionHeight);
  r.PutWord(52, s.fcolor);
  if (filled) {
    r.PutWord(64, s.fcolor);
  } else {
    r.PutWord(56, s.linestyle);
    r.PutWord(60, s.linewidth);
  }
  return r;
}

void DrawRaw(Display* display, Drawable drawable, GC gc, const BenchShape& s) {
  // x2 and y2 always exceed x1 and y1 here, but the minimum and absolute value keep any order
  // valid.
  int x = std::min(s.x1, s.x2), y = std::min(s.y1, s.y2);
  unsigned w = static_cast<unsigned>(std::abs(s.x2 - s.x1));
  unsigned h = static_cast<unsigned>(std::abs(s.y2 - s.y1));
  XSetForeground(display, gc, PixelTable[s.fcolor]);
  if (s.code == 3 || s.code == 5) {
    // Style 0 is solid with round caps and joins; styles 1 to 5 pick DashPatterns[style - 1].
    bool dashed = s.linestyle > 0;
    XSetLineAttributes(display, gc, static_cast<unsigned>(s.linewidth),
                       dashed ? LineOnOffDash : LineSolid, dashed ? CapButt : CapRound,
                       dashed ? JoinMiter : JoinRound);
    if (dashed) {
      const DashPattern& dash = DashPatterns[s.linestyle - 1];
      XSetDashes(display, gc, kScreenDashOffset, dash.dashes, dash.length);
    }
  }
  switch (s.code) {
    case 2: XFillRectangle(display, drawable, gc, x, y, w, h); break;
    case 3: XDrawRectangle(display, drawable, gc, x, y, w, h); break;
    // Arc angles are in 64ths of a degree, so 360 * 64 closes the ellipse.
    case 4: XFillArc(display, drawable, gc, x, y, w, h, 0, 360 * 64); break;
    default: XDrawArc(display, drawable, gc, x, y, w, h, 0, 360 * 64); break;
  }
}
