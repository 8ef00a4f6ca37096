// The shared drawing context: targets, GCs and setters that skip what a GC holds.
#include "objects/DrawContext.h"

#include "base/Palette.h"
#include "base/XBox.h"

Display* DrawDisplay = nullptr;
Window DrawWindow = 0;
Pixmap DrawPixmap = 0;
GC DrawWindowGC = nullptr;
GC DrawPixmapGC = nullptr;
DrawBoundsBox DrawBounds;
Colormap DrawColormap = 0;

void SetDrawTarget(Display* display, Window window) {
  DrawDisplay = display;
  DrawWindow = window;
}

void CreateGCs() {
  ForgetDrawState();
  if (DrawWindow && !DrawWindowGC)
    DrawWindowGC = XCreateGC(DrawDisplay, DrawWindow, 0, nullptr);
  if (DrawPixmap && !DrawPixmapGC)
    DrawPixmapGC = XCreateGC(DrawDisplay, DrawPixmap, 0, nullptr);
}

GC WindowGC() { return DrawWindowGC; }

namespace {

// What the setters last gave each GC, so that drawing many objects of one
// colour or line asks nothing of Xlib for the objects after the first.
struct Held {
  GC gc = nullptr;  // null: nothing known
  bool colourKnown = false, lineKnown = false, functionKnown = false, fontKnown = false;
  unsigned long foreground = 0;
  Font font = 0;
  int function = GXcopy;
  int width = 0, cap = 0, join = 0, dashes = 0;  // dashes: 0 solid, else the style
};
Held heldWindow, heldPixmap;

Held& HeldFor(GC gc, Held& held) {
  if (held.gc != gc) held = Held{gc};
  return held;
}

}  // namespace

void ForgetDrawState() {
  heldWindow = Held{};
  heldPixmap = Held{};
}

namespace {
// False when the GC is known to hold the value; else it is taken to hold
// it from now on, and the caller sends it.
template <class Value>
bool Takes(GC gc, Held& cached, bool Held::*known, Value Held::*held, Value value) {
  Held& h = HeldFor(gc, cached);
  if (h.*known && h.*held == value) return false;
  h.*known = true;
  h.*held = value;
  return true;
}
}  // namespace

void SetDrawColour(unsigned long pixel) {
  if (DrawWindow && Takes(DrawWindowGC, heldWindow, &Held::colourKnown, &Held::foreground, pixel))
    XSetForeground(DrawDisplay, DrawWindowGC, pixel);
  if (DrawPixmap && Takes(DrawPixmapGC, heldPixmap, &Held::colourKnown, &Held::foreground, pixel)) {
    XGCValues values;
    values.foreground = pixel;
    XChangeGC(DrawDisplay, DrawPixmapGC, GCForeground, &values);
  }
}

// Styles outside 1 to 5 have no dash list and draw solid.
void SetLineAttr(long long width, int butt, int linestyle) {
  const int xwidth = XExtent(width);
  bool dashed = DashPatternOf(linestyle) != nullptr;
  if (linestyle > 0) butt = 1;
  int cap = butt ? CapButt : CapRound;
  int join = butt ? JoinMiter : JoinRound;
  const int dashes = dashed ? linestyle : 0;
  auto set = [&](GC gc, Held& cached) {
    Held& held = HeldFor(gc, cached);
    if (held.lineKnown && held.width == xwidth && held.cap == cap && held.join == join &&
        held.dashes == dashes)
      return;
    XSetLineAttributes(DrawDisplay, gc, xwidth, LineSolid, cap, join);
    if (dashed) {
      const DashPattern& dash = DashPatterns[linestyle - 1];
      XGCValues values;
      values.line_style = LineOnOffDash;
      XChangeGC(DrawDisplay, gc, GCLineStyle, &values);
      XSetDashes(DrawDisplay, gc, kScreenDashOffset, dash.dashes, dash.length);
    }
    held.lineKnown = true;
    held.width = xwidth;
    held.cap = cap;
    held.join = join;
    held.dashes = dashes;
  };
  if (DrawWindow && DrawWindowGC) set(DrawWindowGC, heldWindow);
  if (DrawPixmap && DrawPixmapGC) set(DrawPixmapGC, heldPixmap);
}

void SetDrawFont(Font font) {
  // Xlib would skip the same font too, but only after taking the display's lock.
  if (DrawWindow && Takes(DrawWindowGC, heldWindow, &Held::fontKnown, &Held::font, font))
    XSetFont(DrawDisplay, DrawWindowGC, font);
  if (DrawPixmap && Takes(DrawPixmapGC, heldPixmap, &Held::fontKnown, &Held::font, font))
    XSetFont(DrawDisplay, DrawPixmapGC, font);
}

void SetDrawFunction(int function) {
  // Every object sets its function before it draws: Xlib is asked only
  // when the GC may hold another.
  if (DrawWindow &&
      Takes(DrawWindowGC, heldWindow, &Held::functionKnown, &Held::function, function))
    XSetFunction(DrawDisplay, DrawWindowGC, function);
  if (DrawPixmap &&
      Takes(DrawPixmapGC, heldPixmap, &Held::functionKnown, &Held::function, function))
    XSetFunction(DrawDisplay, DrawPixmapGC, function);
}

void FillPaletteRect(int x1, int y1, int x2, int y2, int index) {
  unsigned long pixel = PalettePixel(index);
  int w = x2 - x1, h = y2 - y1;
  // X sizes are unsigned: a reversed corner pair still names the same area.
  if (w < 0) { x1 += w; w = -w; }
  if (h < 0) { y1 += h; h = -h; }
  if (DrawWindow) {
    XSetWindowBackground(DrawDisplay, DrawWindow, pixel);
    // A zero size would clear to the window's edge.
    if (w > 0 && h > 0) XClearArea(DrawDisplay, DrawWindow, x1, y1, w, h, False);
  }
  if (DrawPixmap) FillWithPixel(DrawDisplay, DrawPixmap, x1, y1, w, h, pixel);
}

void FillWithPixel(Display* display, Drawable drawable, int x, int y, int width, int height,
                   unsigned long pixel) {
  ForgetDrawState();
  XGCValues values;
  values.function = GXcopy;
  values.foreground = pixel;
  values.background = pixel;
  XChangeGC(display, DrawPixmapGC, GCFunction | GCForeground | GCBackground, &values);
  XFillRectangle(display, drawable, DrawPixmapGC, x, y, width, height);
}
