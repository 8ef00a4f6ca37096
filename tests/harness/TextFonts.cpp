#include "tests/harness/TextFonts.h"

#include <X11/Xutil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "tests/harness/Child.h"
#include "text/FontMap.h"

std::string UseFontMap(const char* map) {
  std::string dir = MakeTempDir("fontmap");
  if (map) WriteFile(dir + "/ps2xlfd_map", map);
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0) return dir;
  LoadFontMap("./ps2xlfd_map");
  if (chdir(here) != 0) return dir;
  return dir;
}

namespace {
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

InkBox InkIn(Display* display, Drawable d, int x, int y, int w, int h, unsigned long background) {
  InkBox box;
  XImage* image = XGetImage(display, d, x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return box;
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  for (int j = 0; j < h; j++)
    for (int i = 0; i < w; i++)
      if (XGetPixel(image, i, j) != background) {
        x1 = std::min(x1, x + i);
        y1 = std::min(y1, y + j);
        x2 = std::max(x2, x + i + 1);
        y2 = std::max(y2, y + j + 1);
      }
  XDestroyImage(image);
  if (x1 != INT_MAX) box = {x1, y1, x2, y2};
  return box;
}

InkBox TextInk(XFontStruct* font, int x, int y, const std::string& text) {
  int direction, ascent, descent;
  XCharStruct overall;
  XTextExtents(font, text.data(), static_cast<int>(text.size()), &direction, &ascent, &descent,
               &overall);
  return {x + overall.lbearing, y - overall.ascent, x + overall.rbearing, y + overall.descent};
}

std::string Describe(const InkBox& b) {
  if (b.Empty()) return "(no ink)";
  return "[" + std::to_string(b.x1) + "," + std::to_string(b.x2) + ")x[" + std::to_string(b.y1) +
         "," + std::to_string(b.y2) + ")";
}
