// The drawing palette's pixels: the 24 drawing colours, the pixel for
// drawing by inversion and the three colours of the window's own widgets.
// The receiver fills them at start-up; all drawing code reads them.
#pragma once
#include <X11/Xlib.h>

constexpr int kPaletteSize = 24;
constexpr int kInterfaceColours = 3;

struct PaletteColour {
  int red, green, blue;  // 16-bit X colour values
};

// The colours themselves; printing reads them as well as the allocation.
extern const PaletteColour Palette[kPaletteSize];
extern const PaletteColour InterfaceColours[kInterfaceColours];

extern unsigned long PixelTable[kPaletteSize];
extern unsigned long XorPixel;
extern unsigned long InterfacePixels[kInterfaceColours];

// PixelTable entry of a palette index; an index outside the table draws
// with entry 0.
inline unsigned long PalettePixel(int index) {
  return index >= 0 && index < kPaletteSize ? PixelTable[index] : PixelTable[0];
}

// The exact colour when it can be allocated, otherwise the closest of the
// colormap's first 256 cells.
unsigned long BestPixel(Display* display, Colormap colormap, XColor* colour);
