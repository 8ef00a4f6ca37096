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
  if (DrawWindow && !DrawWindowGC)
    DrawWindowGC = XCreateGC(DrawDisplay, DrawWindow, 0, nullptr);
  if (DrawPixmap && !DrawPixmapGC)
    DrawPixmapGC = XCreateGC(DrawDisplay, DrawPixmap, 0, nullptr);
}

GC WindowGC() { return DrawWindowGC; }

void SetDrawColour(unsigned long pixel) {
  if (DrawWindow) XSetForeground(DrawDisplay, DrawWindowGC, pixel);
  if (DrawPixmap) {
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
  GC gcs[2] = {DrawWindow ? DrawWindowGC : nullptr, DrawPixmap ? DrawPixmapGC : nullptr};
  for (GC gc : gcs)
    if (gc) XSetLineAttributes(DrawDisplay, gc, xwidth, LineSolid, cap, join);
  if (!dashed) return;
  const DashPattern& dash = DashPatterns[linestyle - 1];
  for (GC gc : gcs) {
    if (!gc) continue;
    XGCValues values;
    values.line_style = LineOnOffDash;
    XChangeGC(DrawDisplay, gc, GCLineStyle, &values);
    XSetDashes(DrawDisplay, gc, kScreenDashOffset, dash.dashes, dash.length);
  }
}

void SetDrawFont(Font font) {
  if (DrawWindow) XSetFont(DrawDisplay, DrawWindowGC, font);
  if (DrawPixmap) XSetFont(DrawDisplay, DrawPixmapGC, font);
}

void SetDrawFunction(int function) {
  if (DrawWindow) XSetFunction(DrawDisplay, DrawWindowGC, function);
  if (DrawPixmap) XSetFunction(DrawDisplay, DrawPixmapGC, function);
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
  if (DrawPixmap) {
    XGCValues values;
    values.function = GXcopy;
    values.foreground = pixel;
    values.background = pixel;
    XChangeGC(DrawDisplay, DrawPixmapGC, GCFunction | GCForeground | GCBackground, &values);
    XFillRectangle(DrawDisplay, DrawPixmap, DrawPixmapGC, x1, y1, w, h);
  }
}
