// Turning a decoded image into an XImage or a Pixmap for a drawable's
// visual, scaled to a size.
#pragma once
#include <X11/Xlib.h>

typedef struct _Image Image;

// Renderings larger than this many pixels, or wider or higher than X can
// address, are not made.
constexpr long long kMaxRenderPixels = 1LL << 25;
constexpr int kMaxRenderSide = 32767;

// True when a rendering of width x height may be made.
bool RenderableSize(long long width, long long height);

// A new XImage of the image scaled to width x height, or null.
XImage* MakeXImage(Display* display, Drawable drawable, Image* image, int width, int height);
// The same in a new Pixmap of the screen's default depth, or 0.
Pixmap MakePixmap(Display* display, Drawable drawable, Image* image, int width, int height);
// MakeXImage at the image's own size.
XImage* MakeNaturalXImage(Display* display, Drawable drawable, Image* image);

// The X error handler installed by every rendering: X protocol errors are
// absorbed instead of ending the program.
int AbsorbXErrors(Display* display, XErrorEvent* event);
