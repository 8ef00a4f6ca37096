/*
 * Allocates an X pixel on the given colormap for every palette entry and every interface colour,
 * each through BestPixel, and derives XorPixel from two of the palette pixels.
 */
#include "receiver/PaletteAllocation.h"

static unsigned long AllocateColour(Display* display, Colormap colormap,
                                    const PaletteColour& entry) {
  XColor colour{};
  colour.red = static_cast<unsigned short>(entry.red);
  colour.green = static_cast<unsigned short>(entry.green);
  colour.blue = static_cast<unsigned short>(entry.blue);
  return BestPixel(display, colormap, &colour);
}

void AllocatePalette(Display* display, Colormap colormap) {
  for (int i = 0; i < kPaletteSize; i++)
    PixelTable[i] = AllocateColour(display, colormap, Palette[i]);
  // Needs the first loop done, because both operands are pixels allocated there.
  XorPixel = PixelTable[1] ^ PixelTable[7];
  for (int i = 0; i < kInterfaceColours; i++)
    InterfacePixels[i] = AllocateColour(display, colormap, InterfaceColours[i]);
}
