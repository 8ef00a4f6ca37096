// The palette's allocation at start-up.
#pragma once
#include <X11/Xlib.h>

#include "base/Palette.h"

// Fills PixelTable, XorPixel and InterfacePixels.
void AllocatePalette(Display* display, Colormap colormap);
