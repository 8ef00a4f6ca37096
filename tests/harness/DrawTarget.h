// Drawing under test: a mapped window and a pixmap of the same size on the
// test server, the palette allocated and the drawing context aimed at both,
// each cleared to white.
#pragma once
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct DrawTarget {
  // Opens a connection of its own; false when the server cannot be reached.
  bool Open(int width = 400, int height = 300);
  // Points the drawing context away and closes the connection.
  void Close();
  // Both targets white again (the window background too), and the context
  // aimed at both.
  void Clear();
  // Flushes the requests and waits until the server has done them.
  void Sync() const { XSync(display, False); }

  // Reading back (after Sync): one pixel, the pixels of a value in an
  // area, or in the whole target.
  unsigned long At(Drawable d, int x, int y) const;
  int Count(Drawable d, int x, int y, int w, int h, unsigned long pixel) const;
  int CountAll(Drawable d, unsigned long pixel) const { return Count(d, 0, 0, width, height, pixel); }
  // Every pixel of the target, row by row.
  std::vector<unsigned long> AllPixels(Drawable d) const;

  Display* display = nullptr;
  Window window = 0;
  Pixmap pixmap = 0;
  int width = 0, height = 0;
  unsigned long white = 0;
};

// A page-size pixmap as the only drawing target, with the palette allocated
// and the drawing context aimed at it (no window). Closing points the
// context away and frees the pixmap; the connection stays the caller's.
Pixmap OpenPagePixmap(Display* display);
void ClosePagePixmap(Display* display, Pixmap pixmap);

// What a writer appends to a file, as a string.
std::string WrittenText(const std::function<void(FILE*)>& write);

// A zeroed record of `length` bytes with the given big-endian words.
std::vector<unsigned char> RecordWords(size_t length,
                                       std::vector<std::pair<size_t, uint32_t>> words);
