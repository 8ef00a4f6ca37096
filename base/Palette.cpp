/*
 * Holds the colour tables as 16-bit X values, the pixel arrays filled at start-up, and a fallback
 * that picks the nearest colormap cell when allocation fails.
 */
#include "base/Palette.h"

#include <algorithm>

// 8-bit values written twice give the 16-bit X value.
#define RGB8(r, g, b) {(r) * 0x101, (g) * 0x101, (b) * 0x101}

// RGB8 turns 0xff into 0xffff and 0x80 into 0x8080, so full 8-bit intensity becomes full X
// intensity.
const PaletteColour Palette[kPaletteSize] = {
    RGB8(0x00, 0x00, 0x00), RGB8(0xff, 0x00, 0x00), RGB8(0x00, 0xff, 0x00),
    RGB8(0xff, 0xff, 0x00), RGB8(0x00, 0x00, 0xd4), RGB8(0xff, 0x00, 0xff),
    RGB8(0x00, 0xff, 0xff), RGB8(0xff, 0xff, 0xff), RGB8(0x1c, 0x1c, 0x1c),
    RGB8(0x8b, 0x23, 0x23), RGB8(0x00, 0x64, 0x00), RGB8(0x19, 0x19, 0x70),
    RGB8(0x00, 0x3f, 0x00), RGB8(0x58, 0x54, 0x44), RGB8(0xd5, 0xd5, 0xd5),
    RGB8(0xa2, 0xa2, 0xa2), RGB8(0xcc, 0xcc, 0xcc), RGB8(0x33, 0x33, 0x33),
    RGB8(0xbe, 0xbe, 0xbe), RGB8(0xe7, 0xe7, 0xe7), RGB8(0x6e, 0x6e, 0x6e),
    RGB8(0xaa, 0xaa, 0xaa), RGB8(0x99, 0x99, 0x99), RGB8(0x55, 0x55, 0x55),
};

const PaletteColour InterfaceColours[kInterfaceColours] = {
    RGB8(0xcc, 0xcc, 0xcc),  // top shadow
    RGB8(0x33, 0x33, 0x33),  // bottom shadow and border
    RGB8(0xbe, 0xbe, 0xbe),  // background
};
#undef RGB8

unsigned long PixelTable[kPaletteSize];
unsigned long XorPixel;
unsigned long InterfacePixels[kInterfaceColours];

unsigned long BestPixel(Display* display, Colormap colormap, XColor* colour) {
  colour->flags = DoRed | DoGreen | DoBlue;
  if (XAllocColor(display, colormap, colour)) return colour->pixel;

  // Allocation failed: the colormap's cells are read back and the one with the least squared RGB
  // distance wins, its own colour written into *colour.
  Visual* visual = DefaultVisual(display, DefaultScreen(display));
  int cells = std::min(visual->map_entries, 256);
  XColor table[256];
  for (int i = 0; i < cells; i++) table[i].pixel = static_cast<unsigned long>(i);
  XQueryColors(display, colormap, table, cells);
  int best = 0;
  double best_distance = -1.0;
  for (int i = 0; i < cells; i++) {
    double dr = double(table[i].red) - colour->red;
    double dg = double(table[i].green) - colour->green;
    double db = double(table[i].blue) - colour->blue;
    double distance = dr * dr + dg * dg + db * db;
    // Starting at -1 makes cell 0 the first pick; strict < keeps the lower index on ties. Pure red
    // among black and white cells picks black: 65535² against twice that.
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  *colour = table[best];
  return colour->pixel;
}
