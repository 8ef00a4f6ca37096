// Text under test: a font map read from a directory of its own, X errors
// counted instead of ending the test, and the ink that drawn text leaves.
#pragma once
#include <X11/Xlib.h>

#include <ostream>
#include <string>
#include <vector>

// Loads the font map as start-up does, from "./ps2xlfd_map" in a fresh
// temporary directory that holds the given map text, or no map file at all
// when map is null (the built-in table). Empties the font cache, so call it
// after opening the connection the fonts are for. Returns the directory.
std::string UseFontMap(const char* map);

// X errors from now on are counted instead of ending the program.
void CountXErrors();
int XErrorCount();

// The smallest box [x1, x2) x [y1, y2) that holds every pixel of an area
// unlike the background; empty (x1 == x2) when there is none.
struct InkBox {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Empty() const { return x1 >= x2 || y1 >= y2; }
  bool operator==(const InkBox& o) const {
    return (Empty() && o.Empty()) || (x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2);
  }
};
InkBox InkIn(Display* display, Drawable d, int x, int y, int w, int h, unsigned long background);
// The same box for the pixels of each value, the area read back once.
std::vector<InkBox> InkOfColours(Display* display, Drawable d, int x, int y, int w, int h,
                                 const std::vector<unsigned long>& pixels);
// A box times the zoom, rounded; and two boxes whose top-left corners
// differ by at most `near` and their bottom-right ones by at most `far`
// (or that are both empty).
InkBox ScaledBox(const InkBox& box, float zoom);
bool NearBox(const InkBox& a, const InkBox& b, int near, float far);
inline bool NearBox(const InkBox& a, const InkBox& b, int tolerance) {
  return NearBox(a, b, tolerance, static_cast<float>(tolerance));
}
// Where XDrawString of the text at (x, y) in the font puts ink.
InkBox TextInk(XFontStruct* font, int x, int y, const std::string& text);
std::string Describe(const InkBox& box);
inline void PrintTo(const InkBox& box, std::ostream* os) { *os << Describe(box); }
