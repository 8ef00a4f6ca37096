// A small XPM 3 reader for built-in icons: no hot spot, no extensions, one
// colour per colour line.
#pragma once
#include <X11/Xlib.h>

struct XpmColor {
  char key[8];  // NUL-terminated, at most 7 characters
  unsigned long pixel;
  XpmColor* next;  // next entry of the same bucket
};

constexpr int kXpmBuckets = 257;

// The program-wide colour table, built anew by each load.
int XpmInitTable();  // 1, or 0 when the table cannot be allocated
int XpmHash(const char* key);
int XpmInsert(const XpmColor* entry);  // 1, or 0 when the entry cannot be allocated
XpmColor* XpmLookup(const char* key);

// Draws the icon given as the strings of an XPM 3 image into a new pixmap
// of the default depth on the drawable's screen, stored in *pixmap (also
// when only part of it could be drawn); 1 when the whole image was drawn.
// A null line where one is needed ends the load with 0.
int LoadXPM(Display* display, Drawable drawable, const char* const* lines, Pixmap* pixmap);
