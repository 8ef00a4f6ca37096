/*
 * Points the drawing globals (colormap, pixmap, GCs) at a test window and a pixmap of the same
 * size, or at a lone page pixmap, for tests. Open must come before any drawing. Clear re-aims the
 * context and whitens both. Close and ClosePagePixmap reset the globals before the resources go.
 * Pixel reads go through the Pixels helpers. Two helpers build the expected values: WrittenText
 * for file output and RecordWords for binary records.
 */
#include "tests/harness/DrawTarget.h"

#include <cstdio>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "receiver/PaletteAllocation.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/XServer.h"

bool DrawTarget::Open(int w, int h) {
  display = OpenTestDisplay();
  if (!display) return false;
  width = w;
  height = h;
  DrawColormap = DefaultColormap(display, DefaultScreen(display));
  AllocatePalette(display, DrawColormap);
  // The palette has to be allocated first, so that this entry holds a real pixel.
  white = PixelTable[7];
  window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, w, h, 0, 0, white);
  XMapWindow(display, window);
  pixmap = XCreatePixmap(display, window, w, h, DefaultDepth(display, DefaultScreen(display)));
  // The GC globals are cleared so that CreateGCs sets them up for this connection's drawables.
  DrawWindowGC = nullptr;
  DrawPixmapGC = nullptr;
  DrawPixmap = pixmap;
  SetDrawTarget(display, window);
  CreateGCs();
  Clear();
  return true;
}

void DrawTarget::Close() {
  if (!display) return;
  DrawPixmap = 0;
  DrawWindowGC = nullptr;
  DrawPixmapGC = nullptr;
  // The globals are reset before the connection closes, so that nothing points at the resources
  // that go with it.
  SetDrawTarget(nullptr, 0);
  XCloseDisplay(display);
  display = nullptr;
}

void DrawTarget::Clear() {
  // A test may have aimed the context somewhere else, so Clear points it back at this target.
  DrawPixmap = pixmap;
  SetDrawTarget(display, window);
  XSetWindowBackground(display, window, white);
  XClearWindow(display, window);
  XGCValues values;
  values.foreground = white;
  // A temporary GC with white as foreground fills the pixmap, and it is freed again right after.
  GC gc = XCreateGC(display, pixmap, GCForeground, &values);
  XFillRectangle(display, pixmap, gc, 0, 0, width, height);
  XFreeGC(display, gc);
  Sync();
}

unsigned long DrawTarget::At(Drawable d, int x, int y) const { return PixelAt(display, d, x, y); }

std::vector<unsigned long> DrawTarget::AllPixels(Drawable d) const {
  return AreaPixels(display, d, 0, 0, width, height);
}

int DrawTarget::Count(Drawable d, int x, int y, int w, int h, unsigned long pixel) const {
  return CountPixels(display, d, x, y, w, h, pixel);
}

Pixmap OpenPagePixmap(Display* display) {
  Pixmap pixmap = XCreatePixmap(display, DefaultRootWindow(display), 1280, 1024,
                                DefaultDepth(display, 0));
  DrawColormap = DefaultColormap(display, 0);
  AllocatePalette(display, DrawColormap);
  DrawWindowGC = nullptr;
  DrawPixmapGC = nullptr;
  // Window 0 makes the pixmap the only target.
  SetDrawTarget(display, 0);
  DrawPixmap = pixmap;
  CreateGCs();
  return pixmap;
}

void ClosePagePixmap(Display* display, Pixmap pixmap) {
  DrawPixmap = 0;
  SetDrawTarget(nullptr, 0);
  XFreePixmap(display, pixmap);
}

std::string WrittenText(const std::function<void(FILE*)>& write) {
  FILE* file = std::tmpfile();
  // The marker string makes a comparison with it fail in plain view, instead of crashing.
  if (!file) return "<no temporary file>";
  write(file);
  std::fflush(file);
  std::string text;
  // Flushed and rewound, so everything written is read back from the start.
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

std::vector<unsigned char> RecordWords(size_t length,
                                       std::vector<std::pair<size_t, uint32_t>> words) {
  std::vector<unsigned char> bytes(length, 0);
  for (const auto& [offset, word] : words) {
    // A word that would run past the end is dropped: with length 8, offset 6 is skipped.
    if (offset + 4 > length) continue;
    // Most significant byte first: 0x01020304 at offset 0 gives the bytes 01 02 03 04.
    for (int i = 0; i < 4; i++) bytes[offset + i] = static_cast<unsigned char>(word >> (24 - 8 * i));
  }
  return bytes;
}
