#include "receiver/PageDisplay.h"

#include <algorithm>

#include "base/Palette.h"
#include "document/DisplayIndex.h"
#include "objects/DrawObject.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/DrawContext.h"
#include "objects/TavoPointer.h"
#include "objects/TelepointerIcon.h"
#include "receiver/Globals.h"
#include "receiver/PageDamage.h"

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

// Where Draw put the telepointer image's corner; false when off the page.
// Positions come from the network, so the arithmetic must not overflow.
bool PointerCorner(const TavoPointer& pointer, int* x, int* y) {
  long long ox = std::max(0LL, static_cast<long long>(pointer.x) - kPointerHotX);
  long long oy = std::max(0LL, static_cast<long long>(pointer.y) - kPointerHotY);
  if (ox >= kPageWidth || oy >= kPageHeight) return false;
  *x = static_cast<int>(ox);
  *y = static_cast<int>(oy);
  return true;
}

bool MeetsAny(DrawObject* object, float zoom, const std::vector<PixelBox>& areas) {
  DrawnExtent extent = ExtentOf(object, zoom);
  if (!extent.bounded) return true;
  for (const PixelBox& area : areas)
    if (extent.box.Meets(area)) return true;
  return false;
}

// What DisplayList::DrawAll draws.
void DrawListed(DrawObject* object, float zoom) {
  if (object->visible && object->GetType() != TYPE_GROUP) object->Draw(zoom, 0, 0);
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
  ForgetDrawState();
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
  const float zoom = TheDocument ? TheDocument->zoom : 1.0f;
  if (page) page->Draw(zoom, 0, 0);
  DrawWindow = XtWindow(DrawingAreaWidget);
  SetDrawFunction(GXcopy);
  CopyPixmapToWindow(0, 0, kPageWidth, kPageHeight);
  Flush();
  NoteFullRedraw(page, zoom);
}

void RepaintAreas(TavoPage* page, DisplayIndex* index, const std::vector<PixelBox>& areas) {
  if (!page || !AimAtDrawingArea()) return;
  const float zoom = TheDocument ? TheDocument->zoom : 1.0f;
  std::vector<XRectangle> rects;
  for (const PixelBox& area : areas)
    rects.push_back({static_cast<short>(area.x1), static_cast<short>(area.y1),
                     static_cast<unsigned short>(area.x2 - area.x1),
                     static_cast<unsigned short>(area.y2 - area.y1)});
  if (!rects.empty()) {
    DrawWindow = 0;
    DrawPixmap = BackingPixmap;
    // Clipping keeps every pixel that the whole redraw would draw there.
    XSetClipRectangles(DrawDisplay, DrawPixmapGC, 0, 0, rects.data(),
                       static_cast<int>(rects.size()), Unsorted);
    ClearPixmap(DrawDisplay, BackingPixmap, kPageWidth, kPageHeight, PalettePixel(page->backg));
    if (Template* pageTemplate = page->pageTemplate)
      for (DisplayNode* node = pageTemplate->first; node; node = node->next)
        if (node->object && MeetsAny(node->object, zoom, areas)) node->object->Draw(zoom, 0, 0);
    std::vector<DrawObject*> found;
    if (index && index->Collect(areas, &found)) {
      for (DrawObject* object : found) DrawListed(object, zoom);
    } else {
      for (DisplayNode* node = page->displayList->first; node; node = node->next)
        if (MeetsAny(node->object, zoom, areas)) DrawListed(node->object, zoom);
    }
    XSetClipMask(DrawDisplay, DrawPixmapGC, None);
    DrawWindow = XtWindow(DrawingAreaWidget);
  }
  SetDrawFunction(GXcopy);
  for (const XRectangle& rect : rects) CopyPixmapToWindow(rect.x, rect.y, rect.width, rect.height);
  // The whole redraw's copy would have taken the telepointer off the window
  // (where it is not, window and pixmap are alike).
  TavoPointer* pointer = TheDocument ? TheDocument->pointer : nullptr;
  int px, py;
  if (pointer && PointerCorner(*pointer, &px, &py))
    CopyPixmapToWindow(px, py, kPointerSize, kPointerSize);
  Flush();
}

void DrawObjectNow(DrawObject* object) {
  if (!object || !AimAtDrawingArea()) return;
  object->Draw(1.0f, 0, 0);
  Flush();
  NoteDrawnAtOnce(object);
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
    int ox, oy;
    if (PointerCorner(*pointer, &ox, &oy)) CopyPixmapToWindow(ox, oy, kPointerSize, kPointerSize);
  }
  pointer->MoveTo(x, y);
  pointer->Draw(1.0f, 0, 0);
}

void UnmanageCB(Widget widget, XtPointer, XtPointer) { XtUnmanageChild(widget); }
