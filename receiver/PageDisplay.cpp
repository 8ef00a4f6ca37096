#include "receiver/PageDisplay.h"

#include <algorithm>

#include "base/Palette.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "objects/TavoPointer.h"
#include "objects/TelepointerIcon.h"
#include "receiver/Globals.h"

namespace {

// False before start-up has made the drawing area: nothing to draw on.
bool AimAtDrawingArea() {
  if (!DrawingAreaWidget) return false;
  SetDrawTarget(XtDisplay(DrawingAreaWidget), XtWindow(DrawingAreaWidget));
  return true;
}

void CopyPixmapToWindow(int x, int y, int width, int height) {
  XCopyArea(DrawDisplay, BackingPixmap, DrawWindow, DrawWindowGC, x, y, width, height, x, y);
}

int batchDepth = 0;
Display* batchDisplay = nullptr;  // the display a deferred flush is owed to

void Flush() {
  if (batchDepth > 0)
    batchDisplay = DrawDisplay;
  else
    XFlush(DrawDisplay);
}

}  // namespace

void BeginDrawingBatch() { ++batchDepth; }

void EndDrawingBatch() {
  if (batchDepth == 0 || --batchDepth > 0) return;
  if (batchDisplay) XFlush(batchDisplay);
  batchDisplay = nullptr;
}

void ClearPixmap(Display* display, Drawable drawable, int width, int height,
                 unsigned long pixel) {
  XGCValues values;
  values.function = GXcopy;
  values.foreground = pixel;
  values.background = pixel;
  XChangeGC(display, DrawPixmapGC, GCFunction | GCForeground | GCBackground, &values);
  XFillRectangle(display, drawable, DrawPixmapGC, 0, 0, width, height);
}

void RedrawPage(TavoPage* page) {
  if (!AimAtDrawingArea()) return;
  DrawWindow = 0;  // every drawing call reaches the pixmap only
  DrawPixmap = BackingPixmap;
  // A missing page shows as an empty white one.
  ClearPixmap(DrawDisplay, BackingPixmap, kPageWidth, kPageHeight,
              page ? PalettePixel(page->backg) : PixelTable[7]);
  if (page) page->Draw(TheDocument ? TheDocument->zoom : 1.0f, 0, 0);
  DrawWindow = XtWindow(DrawingAreaWidget);
  SetDrawFunction(GXcopy);
  CopyPixmapToWindow(0, 0, kPageWidth, kPageHeight);
  Flush();
}

void DrawObjectNow(DrawObject* object) {
  if (!object || !AimAtDrawingArea()) return;
  object->Draw(1.0f, 0, 0);
  Flush();
}

void ExposeCB(Widget, XtPointer, XtPointer) {
  if (!AimAtDrawingArea()) return;
  SetDrawFunction(GXcopy);
  CopyPixmapToWindow(0, 0, kPageWidth, kPageHeight);
  TavoPointer* pointer = TheDocument ? TheDocument->pointer : nullptr;
  if (pointer && pointer->visible) pointer->Draw(1.0f, 0, 0);
}

void MoveTelepointer(TavoPageList* document, int, int, int x, int y) {
  TavoPointer* pointer = document ? document->pointer : nullptr;
  if (!pointer || !AimAtDrawingArea()) return;
  DrawPixmap = BackingPixmap;
  if (!pointer->visible) {
    pointer->visible = 1;  // nothing of it is on the window to erase
  } else {
    // Where Draw put the image's corner; positions come from the network,
    // so the arithmetic must not overflow.
    long long ox = std::max(0LL, static_cast<long long>(pointer->x) - kPointerHotX);
    long long oy = std::max(0LL, static_cast<long long>(pointer->y) - kPointerHotY);
    if (ox < kPageWidth && oy < kPageHeight)
      CopyPixmapToWindow(static_cast<int>(ox), static_cast<int>(oy), kPointerSize,
                         kPointerSize);
  }
  pointer->MoveTo(x, y);
  pointer->Draw(1.0f, 0, 0);
}

void UnmanageCB(Widget widget, XtPointer, XtPointer) { XtUnmanageChild(widget); }
