// The one drawing context that all drawing code shares: display, window and
// backing pixmap targets, a GC for each, the colormap, and setters that act
// on both GCs, each only while its target is set.
#pragma once
#include <X11/Xlib.h>

#include "objects/DashPatterns.h"

extern Display* DrawDisplay;
extern Window DrawWindow;     // 0: draw into the pixmap only
extern Pixmap DrawPixmap;     // 0: no pixmap target
extern GC DrawWindowGC;
extern GC DrawPixmapGC;
extern Colormap DrawColormap;

// While set, every target is clipped within this box of target pixels
// (x1 <= x < x2, y1 <= y < y2), so drawing may leave out what lies wholly
// outside it. Set by the repaint of part of the page.
struct DrawBoundsBox {
  bool set = false;
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The clip's rectangles within the box, when there are several: drawing
  // may also leave out what lies wholly outside each of them.
  const XRectangle* rects = nullptr;
  int rectCount = 0;
};
extern DrawBoundsBox DrawBounds;

constexpr int kScreenDashOffset = 5;

void SetDrawTarget(Display* display, Window window);
void CreateGCs();
GC WindowGC();
// The setters skip what the GC already holds from them: code that changes
// either GC's foreground, line attributes, function or font by itself must
// call this.
void ForgetDrawState();
void SetDrawColour(unsigned long pixel);
// The width is held to X's range (XExtent) here, for every caller; 0 draws
// thin lines.
void SetLineAttr(long long width, int butt, int linestyle);
void SetDrawFont(Font font);
void SetDrawFunction(int function);
void FillPaletteRect(int x1, int y1, int x2, int y2, int index);
// Fills (x, y, width, height) of the drawable with the pixel through
// DrawPixmapGC, which keeps function GXcopy and the pixel as colours.
void FillWithPixel(Display* display, Drawable drawable, int x, int y, int width, int height,
                   unsigned long pixel);

