/*
 * Reads pixels back from a window or pixmap with XGetImage in ZPixmap form, and walks the window
 * tree to find windows by WM_NAME prefix or by exact size. Each reading helper fetches an image,
 * reads it with XGetPixel and destroys it before returning. The tree helpers query children
 * recursively, depth first, and free each child list they get.
 */
#include "tests/harness/Pixels.h"

#include <X11/Xutil.h>
#include <unistd.h>

unsigned long PixelAt(Display* display, Drawable drawable, int x, int y) {
  XImage* image = XGetImage(display, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
  // All bits set marks a failed read, which differs from any value RgbPixel gives for 8-bit
  // inputs: RgbPixel(255, 255, 255) is 0xFFFFFF.
  if (!image) return ~0UL;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

int CountPixels(Display* display, Drawable drawable, int x, int y, int w, int h,
                unsigned long pixel) {
  XImage* image = XGetImage(display, drawable, x, y, w, h, AllPlanes, ZPixmap);
  // -1 rather than 0, so a failed read is told apart from an area with no matching pixel.
  if (!image) return -1;
  int count = 0;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (XGetPixel(image, i, j) == pixel) count++;
  XDestroyImage(image);
  return count;
}

std::vector<unsigned long> AreaPixels(Display* display, Drawable drawable, int x, int y, int w,
                                      int h) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, drawable, x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return pixels;
  // Row-major order: the pixel at (i, j) lands at index j * w + i, so for w = 3 the pixel (1, 2)
  // is element 7.
  pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) pixels.push_back(XGetPixel(image, i, j));
  XDestroyImage(image);
  return pixels;
}

unsigned long RgbPixel(int red, int green, int blue) {
  // Red takes bits 16 to 23, green 8 to 15 and blue 0 to 7: RgbPixel(255, 128, 0) gives 0xFF8000.
  return (static_cast<unsigned long>(red) << 16) | (static_cast<unsigned long>(green) << 8) |
         static_cast<unsigned long>(blue);
}

std::string WindowTitle(Display* display, Window window) {
  char* name = nullptr;
  std::string title;
  if (XFetchName(display, window, &name) && name) {
    title = name;
    XFree(name);
  }
  return title;
}

static Window SearchTitle(Display* display, Window window, const std::string& prefix) {
  // A window whose own title matches is returned before its children are queried, so the search
  // stops at the first match in depth-first order.
  if (WindowTitle(display, window).compare(0, prefix.size(), prefix) == 0) return window;
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  // The loop stops at the first nonzero result; 0 means nothing matched in that subtree.
  for (unsigned int i = 0; i < n && !found; i++) found = SearchTitle(display, children[i], prefix);
  if (children) XFree(children);
  return found;
}

Window FindWindowByTitle(Display* display, const std::string& prefix, int timeout_ms) {
  // Polls every 50 ms, and waited counts only the sleeps, so the default 10000 ms allows 201
  // searches (at waited 0 through 10000); time spent searching adds to the real wait.
  for (int waited = 0;; waited += 50) {
    Window found = SearchTitle(display, DefaultRootWindow(display), prefix);
    if (found || waited >= timeout_ms) return found;
    usleep(50000);
  }
}

Window FindChildOfSize(Display* display, Window top, int width, int height) {
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(display, top, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < n && !found; i++) {
    XWindowAttributes attributes;
    // A child of the wanted size is taken without searching below it; otherwise its subtree is
    // searched, even when its attributes could not be read.
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.width == width && attributes.height == height)
      found = children[i];
    else
      found = FindChildOfSize(display, children[i], width, height);
  }
  if (children) XFree(children);
  return found;
}
