/*
 * Gives the text tests a font map loaded from a directory of its own, a count of X errors kept in
 * place of the default handler, and ink boxes read back from a drawable. InkIn and InkOfColours
 * share one templated scan that reads the area once with XGetImage and grows one box per pixel
 * class. ScaledBox, NearBox and TextInk make boxes to compare against, and Describe prints them.
 */
#include "tests/harness/TextFonts.h"

#include <X11/Xutil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/harness/Child.h"
#include "text/FontMap.h"

std::string UseFontMap(const char* map) {
  std::string dir = MakeTempDir("fontmap");
  if (map) WriteFile(dir + "/ps2xlfd_map", map);
  char here[PATH_MAX];
  // When the current directory cannot be read or the switch fails, no map is loaded, but the
  // directory is still returned.
  if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0) return dir;
  LoadFontMap("./ps2xlfd_map");
  // The result is the same whether or not the way back succeeds.
  if (chdir(here) != 0) return dir;
  return dir;
}

namespace {
// Set to zero by CountXErrors and raised by the handler on every error.
int x_errors = 0;
int CountingHandler(Display*, XErrorEvent*) {
  x_errors++;
  return 0;
}
}  // namespace

void CountXErrors() {
  x_errors = 0;
  XSetErrorHandler(CountingHandler);
}

int XErrorCount() { return x_errors; }

namespace {

// One box per class: the area's pixels for which which(pixel) gives the
// class's index (pixels of no class give -1), read back once.
template <class Which>
std::vector<InkBox> InkWhere(Display* display, Drawable d, int x, int y, int w, int h,
                             size_t classes, Which which) {
  std::vector<InkBox> boxes(classes);
  XImage* image = XGetImage(display, d, x, y, w, h, AllPlanes, ZPixmap);
  // With no image (for instance an area outside the drawable), every box stays empty.
  if (!image) return boxes;
  // The sentinels let the first pixel of a class set all four edges; a class never seen keeps x1
  // at INT_MAX and is left as the default empty box.
  std::vector<InkBox> seen(classes, InkBox{INT_MAX, INT_MAX, INT_MIN, INT_MIN});
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++) {
      int k = which(XGetPixel(image, i, j));
      if (k < 0) continue;
      InkBox& b = seen[static_cast<size_t>(k)];
      b.x1 = std::min(b.x1, x + i);
      b.y1 = std::min(b.y1, y + j);
      // Right and bottom edges are exclusive: a lone pixel at x + i = 10 gives x1 = 10 and x2 =
      // 11.
      b.x2 = std::max(b.x2, x + i + 1);
      b.y2 = std::max(b.y2, y + j + 1);
    }
  XDestroyImage(image);
  for (size_t k = 0; k < classes; k++)
    if (seen[k].x1 != INT_MAX) boxes[k] = seen[k];
  return boxes;
}

}  // namespace

InkBox InkIn(Display* display, Drawable d, int x, int y, int w, int h, unsigned long background) {
  // There is a single class, where anything unlike the background is class 0.
  return InkWhere(display, d, x, y, w, h, 1,
                  [&](unsigned long p) { return p != background ? 0 : -1; })[0];
}

std::vector<InkBox> InkOfColours(Display* display, Drawable d, int x, int y, int w, int h,
                                 const std::vector<unsigned long>& pixels) {
  return InkWhere(display, d, x, y, w, h, pixels.size(), [&](unsigned long p) {
    for (size_t k = 0; k < pixels.size(); k++)
      if (pixels[k] == p) return static_cast<int>(k);
    return -1;
  });
}

InkBox ScaledBox(const InkBox& box, float zoom) {
  // lround rounds halves away from zero: 5 at zoom 1.5 is 7.5, which becomes 8.
  auto scaled = [&](int v) { return static_cast<int>(std::lround(v * static_cast<double>(zoom))); };
  return {scaled(box.x1), scaled(box.y1), scaled(box.x2), scaled(box.y2)};
}

bool NearBox(const InkBox& a, const InkBox& b, int near, float far) {
  // An empty box is near only to another empty one.
  if (a.Empty() || b.Empty()) return a.Empty() && b.Empty();
  return std::abs(a.x1 - b.x1) <= near && std::abs(a.y1 - b.y1) <= near &&
         std::abs(a.x2 - b.x2) <= far && std::abs(a.y2 - b.y2) <= far;
}

InkBox TextInk(XFontStruct* font, int x, int y, const std::string& text) {
  int direction, ascent, descent;
  XCharStruct overall;
  XTextExtents(font, text.data(), static_cast<int>(text.size()), &direction, &ascent, &descent,
               &overall);
  // Bearings are measured from the origin and ascent upward from the baseline. Origin (10, 50)
  // with lbearing 1, rbearing 30, ascent 12 and descent 3 gives [11, 40) x [38, 53).
  return {x + overall.lbearing, y - overall.ascent, x + overall.rbearing, y + overall.descent};
}

std::string Describe(const InkBox& b) {
  if (b.Empty()) return "(no ink)";
  return "[" + std::to_string(b.x1) + "," + std::to_string(b.x2) + ")x[" + std::to_string(b.y1) +
         "," + std::to_string(b.y2) + ")";
}
