// Reading back what was drawn, and finding the program's windows.
#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

// The pixel at (x, y) of a window or pixmap.
unsigned long PixelAt(Display* display, Drawable drawable, int x, int y);
// How many pixels of the area have the given value.
int CountPixels(Display* display, Drawable drawable, int x, int y, int w, int h,
                unsigned long pixel);
// Every pixel of the area, row by row (empty when it cannot be read).
std::vector<unsigned long> AreaPixels(Display* display, Drawable drawable, int x, int y, int w,
                                      int h);
// The pixel that a TrueColor 24-bit visual gives 8-bit red, green, blue.
unsigned long RgbPixel(int red, int green, int blue);

// A top-level window whose WM_NAME starts with the prefix, waiting up to
// timeout_ms for it to appear; 0 when none did.
Window FindWindowByTitle(Display* display, const std::string& prefix, int timeout_ms = 10000);
// A descendant of the window with exactly this size; 0 when there is none.
Window FindChildOfSize(Display* display, Window top, int width, int height);
// The WM_NAME of a window ("" when it has none).
std::string WindowTitle(Display* display, Window window);
