// Drawing steps of the page selector's thumbnails on window and pixmap.
#include "document/ThumbnailPen.h"

#include <cstdio>
#include <cstring>

#include "base/Palette.h"
#include "base/XBox.h"
#include "document/PageSelector.h"
#include "objects/DrawContext.h"
#include "objects/Targets.h"
#include "objects/XpmLoader.h"
#include "text/FontCache.h"

namespace thumbnail_pen {

namespace {

// DrawName cuts longer names to this many characters. A 20-character name shows only its first 13.
constexpr int kNameLength = 13;  // characters shown in a title bar

// Each drawing step calls this first, so it draws with plain copy in the given palette colour and
// line width.
void Prepare(int index, int linewidth) {
  SetDrawFunction(GXcopy);
  SetDrawColour(PalettePixel(index));
  SetLineAttr(linewidth, 1, 0);
}

}  // namespace

// Fills the normalised box on every target that ForEachTarget yields.
void FillBox(int x, int y, int w, int h, int index) {
  Prepare(index, 1);
  XBox box = NormalBox(x, y, w, h);
  ForEachTarget([&](Drawable d, GC gc) {
    XFillRectangle(DrawDisplay, d, gc, box.x, box.y, box.width, box.height);
  });
}

void OutlineBox(int x, int y, int w, int h) {
  Prepare(kBlack, 1);
  XBox box = NormalBox(x, y, w, h);
  ForEachTarget([&](Drawable d, GC gc) {
    XDrawRectangle(DrawDisplay, d, gc, box.x, box.y, box.width, box.height);
  });
}

void RedLine(int x1, int y1, int x2, int y2) {
  Prepare(kRed, 2);
  ForEachTarget([&](Drawable d, GC gc) {
    XDrawLine(DrawDisplay, d, gc, XCoord(x1), XCoord(y1), XCoord(x2), XCoord(y2));
  });
}

// The clip rectangle stays on each target's GC until UnclipTargets removes it. Draw thumbnails
// between the two calls. The extents are cast to unsigned short, as XRectangle needs.
void ClipTargets(int x, int y, int w, int h) {
  XBox box = NormalBox(x, y, w, h);
  XRectangle rect = {static_cast<short>(box.x), static_cast<short>(box.y),
                     static_cast<unsigned short>(XExtent(box.width)),
                     static_cast<unsigned short>(XExtent(box.height))};
  ForEachTarget([&](Drawable, GC gc) { XSetClipRectangles(DrawDisplay, gc, 0, 0, &rect, 1, Unsorted); });
}

void UnclipTargets() {
  ForEachTarget([](Drawable, GC gc) { XSetClipMask(DrawDisplay, gc, None); });
}

void DrawName(const char* name, int x, int y, int index) {
  // A null name or the plain name "Page" draws nothing. So does a font that fails to load.
  if (!name || std::strcmp(name, "Page") == 0) return;
  Font font = LoadFont(DrawDisplay, "Times-Roman", 12.0f);
  if (!font) return;
  int length = static_cast<int>(strnlen(name, kNameLength));
  Prepare(index, 1);
  SetDrawFont(font);
  ForEachTarget([&](Drawable d, GC gc) {
    XDrawString(DrawDisplay, d, gc, XCoord(x), XCoord(y), name, length);
  });
}

// Fills white, then outlines in black, a box 3 pixels right of and 3 up from the page's box. A
// page at (10, 20) gets a sheet at (13, 17).
void DrawSecondSheet(int x1, int y1, int w, int h) {
  FillBox(x1 + 3, y1 - 3, w, h, kWhite);
  OutlineBox(x1 + 3, y1 - 3, w, h);
}

Pixmap IconPixmap() {
  // The first result is cached in OverlayIconPixmap and returned on every later call. This
  // includes the blank fallback, so a failed render is not tried again.
  if (OverlayIconPixmap) return OverlayIconPixmap;
  Drawable target = DrawWindow ? static_cast<Drawable>(DrawWindow) : DrawPixmap;
  Pixmap pixmap = 0;
  if (LoadXPM(DrawDisplay, target, OverlayIcon, &pixmap)) {
    OverlayIconPixmap = pixmap;
    return pixmap;
  }
  std::fprintf(stderr, "XpmError: %s\n", "cannot render the overlay icon");
  // A pixmap the failed load left behind is freed before the blank square of kIconSize is made at
  // the screen's default depth.
  if (pixmap) XFreePixmap(DrawDisplay, pixmap);
  int screen = DefaultScreen(DrawDisplay);
  pixmap = XCreatePixmap(DrawDisplay, target, kIconSize, kIconSize,
                         static_cast<unsigned>(DefaultDepth(DrawDisplay, screen)));
  GC gc = XCreateGC(DrawDisplay, pixmap, 0, nullptr);
  XSetForeground(DrawDisplay, gc, PalettePixel(kWhite));
  XFillRectangle(DrawDisplay, pixmap, gc, 0, 0, kIconSize, kIconSize);
  XFreeGC(DrawDisplay, gc);
  OverlayIconPixmap = pixmap;
  return pixmap;
}

}  // namespace thumbnail_pen
