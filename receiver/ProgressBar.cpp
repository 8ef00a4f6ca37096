#include "receiver/ProgressBar.h"

#include <Xm/DrawingA.h>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "receiver/SessionEnd.h"

ProgressBar::ProgressBar(Widget parent, int x, int y, int width, int height,
                         unsigned long pixel)
    : pixel(pixel), x(x), y(y), width(width), height(height) {
  Arg args[8];
  int n = 0;
  XtSetArg(args[n], XmNx, x); n++;
  XtSetArg(args[n], XmNy, y); n++;
  XtSetArg(args[n], XmNwidth, width); n++;
  XtSetArg(args[n], XmNheight, height); n++;
  XtSetArg(args[n], XmNcolormap, DrawColormap); n++;
  XtSetArg(args[n], XmNborderColor, InterfacePixels[1]); n++;
  XtSetArg(args[n], XmNborderWidth, 2); n++;
  XtSetArg(args[n], XmNbackground, PixelTable[7]); n++;
  widget = XtCreateManagedWidget("ProgressBar", xmDrawingAreaWidgetClass, parent, args, n);
  XtUnmapWidget(widget);
  XGCValues values;
  values.function = GXcopy;
  values.foreground = pixel;
  gc = XCreateGC(XtDisplay(widget), XtWindow(widget), GCFunction | GCForeground, &values);
}

void ProgressBar::Show() { XtMapWidget(widget); }

void ProgressBar::Hide() { XtUnmapWidget(widget); }

void ProgressBar::SetValue(int n) {
  // A read of many pages does not come back to the main loop before it is
  // done: an ending signal is served between its pages.
  EndIfSignalled();
  Display* display = XtDisplay(widget);
  Window window = XtWindow(widget);
  // X sizes are unsigned: a negative count would fill the whole bar.
  if (n < 0) n = 0;
  if (n > width) n = width;
  XClearArea(display, window, 0, 0, width, height, False);
  if (n > 0) XFillRectangle(display, window, gc, 0, 0, n, height);
  XFlush(display);
}
