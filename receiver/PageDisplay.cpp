// Drawing the page into the backing pixmap and refreshing the window from it.
#include "receiver/PageDisplay.h"

#include <algorithm>
#include <typeinfo>

#include "base/Palette.h"
#include "document/DisplayIndex.h"
#include "objects/DrawObject.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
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

// The page the backing pixmap shows, at which zoom. Before the first
// redraw it holds the start-up page's white: the document's current page
// at 100%.
struct ShownPage {
  bool redrawn = false;
  const TavoPage* page = nullptr;  // null once that page is gone
  float zoom = 1.0f;
};
ShownPage TheShownPage;

void ForgetGonePage(const TavoPage* page) {
  if (TheShownPage.page == page) TheShownPage.page = nullptr;
}

void NoteShown(const TavoPage* page, float zoom) {
  TavoPage::goneHook = ForgetGonePage;
  TheShownPage = {true, page, zoom};
}

// True when the pixmap shows the page; its zoom there.
bool Shows(const TavoPage* page, float* zoom) {
  if (!page) return false;
  if (!TheShownPage.redrawn) {
    *zoom = 1.0f;
    return TheDocument && page == TheDocument->CurrentPage();
  }
  *zoom = TheShownPage.zoom;
  return page == TheShownPage.page;
}

// The square the telepointer's image was last drawn in on the window, so
// that erasing copies back exactly that square whatever changed since.
struct PointerSquare {
  bool on = false;
  int x = 0, y = 0;
};
PointerSquare ThePointerSquare;

void ErasePointer() {
  if (ThePointerSquare.on)
    CopyPixmapToWindow(ThePointerSquare.x, ThePointerSquare.y, kPointerSize, kPointerSize);
  ThePointerSquare.on = false;
}

// The tip at the zoomed place of the pointer's page position.
void DrawPointer(TavoPointer* pointer) {
  const float zoom = TheDocument ? TheDocument->zoom : 1.0f;
  pointer->Draw(zoom, 0, 0);
  long long x, y;
  pointer->Corner(zoom, &x, &y);
  // Positions come from the network: a corner off the page drew nothing.
  if (!pointer->status || x >= kPageWidth || y >= kPageHeight) return;
  ThePointerSquare = {true, static_cast<int>(x), static_cast<int>(y)};
}

bool MeetsAny(DrawObject* object, float zoom, const std::vector<PixelBox>& areas,
              const PixelBox& joined) {
  DrawnExtent extent = ExtentOf(object, zoom);
  if (!extent.bounded) return true;
  if (!extent.box.Meets(joined)) return false;
  for (const PixelBox& area : areas)
    if (extent.box.Meets(area)) return true;
  return false;
}

// What DisplayList::DrawAll draws.
void DrawListed(DrawObject* object, float zoom) {
  if (object->visible && object->GetType() != TYPE_GROUP) object->Draw(zoom, 0, 0);
}

// A filled rectangle fills its box with one solid copy: whatever lies under
// it inside the box is drawn over. Only the class whose drawing is known.
bool Covers(DrawObject* object, float zoom, const PixelBox& area) {
  if (!object->visible || typeid(*object) != typeid(FilledRect)) return false;
  if (object->width == 0 || object->height == 0) return false;
  const XBox box = FilledRequestBox(object->x, object->y, object->width, object->height, zoom);
  return box.x <= area.x1 && box.y <= area.y1 && box.x + static_cast<long long>(box.width) >= area.x2 &&
         box.y + static_cast<long long>(box.height) >= area.y2;
}

// The first of the objects found (bottom first) that a repaint of the
// areas must draw: none under one that covers an area shows there, and
// one under a cover of every area shows nowhere. A dense page puts dozens
// of objects under each pixel, most of them under such a cover.
size_t FirstShown(const std::vector<DrawObject*>& found, const std::vector<PixelBox>& areas,
                  float zoom) {
  // Many areas (appended segments) are many walks: all are drawn.
  constexpr size_t kMostCoveredAreas = 16;
  if (areas.size() > kMostCoveredAreas) return 0;
  size_t first = found.size();  // none yet: each search starts at the top
  for (const PixelBox& area : areas) {
    // From the cover of the areas before, which may cover this one too.
    size_t above = first == found.size() ? first : first + 1;
    while (above > 0 && !Covers(found[above - 1], zoom, area)) --above;
    if (above == 0) return 0;
    first = above - 1;
  }
  return first;
}
}  // namespace

bool PixmapShows(const TavoPage* page) {
  float zoom;
  return Shows(page, &zoom);
}

void BeginDrawingBatch() { ++batchDepth; }

void EndDrawingBatch() {
  if (batchDepth == 0 || --batchDepth > 0) return;
  if (batchDisplay) XFlush(batchDisplay);
  batchDisplay = nullptr;
}

void RedrawPage(TavoPage* page) { RedrawPage(page, nullptr); }

void RedrawPage(TavoPage* page, void (*ready)(DrawObject*)) {
  if (!AimAtDrawingArea()) {
    // Nothing to draw on: the objects are made ready all the same.
    if (page && ready)
      for (DisplayNode* node = page->displayList->first; node; node = node->next)
        ready(node->object);
    return;
  }
  DrawWindow = 0;  // every drawing call reaches the pixmap only
  DrawPixmap = BackingPixmap;
  // A missing page shows as an empty white one.
  FillWithPixel(DrawDisplay, BackingPixmap, 0, 0, kPageWidth, kPageHeight,
                page ? PalettePixel(page->backg) : PixelTable[7]);
  const float zoom = TheDocument ? TheDocument->zoom : 1.0f;
  if (page) page->Draw(zoom, 0, 0, ready);
  DrawWindow = XtWindow(DrawingAreaWidget);
  SetDrawFunction(GXcopy);
  CopyPixmapToWindow(0, 0, kPageWidth, kPageHeight);
  ThePointerSquare.on = false;
  Flush();
  NoteShown(page, zoom);
  NoteFullRedraw(page, zoom);
}

namespace {

// The object is on top of the page, which is shown at its zoom: drawn over
// the page, it lands where the page's redraw puts it.
bool OnTop(TavoPage* page, DrawObject* object, float zoom) {
  DisplayNode* top = page->displayList->last;
  return top && top->object == object && zoom == (TheDocument ? TheDocument->zoom : 1.0f);
}

// On top, the object is drawn over the page and true is returned.
bool DrawOnTop(TavoPage* page, DrawObject* object, float zoom) {
  if (!OnTop(page, object, zoom)) return false;
  object->Draw(zoom, 0, 0);
  return true;
}

}  // namespace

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
    const PixelBox joined = Joined(areas);
    XSetClipRectangles(DrawDisplay, DrawPixmapGC, 0, 0, rects.data(),
                       static_cast<int>(rects.size()), Unsorted);
    DrawBounds = DrawBoundsBox{true, joined.x1, joined.y1, joined.x2, joined.y2};
    if (rects.size() > 1) {
      DrawBounds.rects = rects.data();
      DrawBounds.rectCount = static_cast<int>(rects.size());
    }
    FillWithPixel(DrawDisplay, BackingPixmap, 0, 0, kPageWidth, kPageHeight,
                  PalettePixel(page->backg));
    if (Template* pageTemplate = page->pageTemplate)
      for (DisplayNode* node = pageTemplate->first; node; node = node->next)
        if (node->object && MeetsAny(node->object, zoom, areas, joined))
          node->object->Draw(zoom, 0, 0);
    static std::vector<DrawObject*> found;  // kept: one repaint for each unit
    if (index && index->Collect(areas, &found)) {
      for (size_t i = FirstShown(found, areas, zoom); i < found.size(); ++i)
        DrawListed(found[i], zoom);
    } else {
      for (DisplayNode* node = page->displayList->first; node; node = node->next)
        if (MeetsAny(node->object, zoom, areas, joined)) DrawListed(node->object, zoom);
    }
    XSetClipMask(DrawDisplay, DrawPixmapGC, None);
    DrawBounds = DrawBoundsBox{};
    DrawWindow = XtWindow(DrawingAreaWidget);
  }
  // With nothing drawn and no telepointer to take off (a raise's own
  // repaint) nothing is copied: no GC to ready, nothing to flush.
  if (rects.empty() && !ThePointerSquare.on) return;
  SetDrawFunction(GXcopy);
  for (const XRectangle& rect : rects) CopyPixmapToWindow(rect.x, rect.y, rect.width, rect.height);
  // The whole redraw's copy would have taken the telepointer off the window.
  ErasePointer();
  Flush();
}

void DrawObjectNow(TavoPage* page, DrawObject* object) {
  float zoom;
  // An object of a page not shown appears when its page is drawn.
  if (!object || !Shows(page, &zoom) || !AimAtDrawingArea()) return;
  if (DrawOnTop(page, object, zoom))
    Flush();
  else
    RepaintObjectNow(page, object);
}

bool DrawOnTopNow(TavoPage* page, DrawObject* object) {
  float zoom;
  if (!object || !object->visible || !Shows(page, &zoom) || !AimAtDrawingArea()) return false;
  if (!DrawOnTop(page, object, zoom)) return false;
  Flush();
  return true;
}

bool DrawAppendedNow(TavoPage* page, FreeHand* stroke, int from) {
  float zoom;
  if (!stroke || !stroke->visible || !Shows(page, &zoom) || !AimAtDrawingArea()) return false;
  const int type = stroke->GetType();
  // A polygon's fill changes inside the loop that the new points close.
  if (type != TYPE_FREEHAND && type != TYPE_POLYLINES) return false;
  if (!OnTop(page, stroke, zoom)) return false;
  // Each segment is its own request: the new ones draw as the whole redraw
  // draws them, over the old ones' pixels.
  stroke->DrawAppended(zoom, from);
  Flush();
  return true;
}

void RepaintObjectNow(TavoPage* page, DrawObject* object) {
  float zoom;
  if (!object || !Shows(page, &zoom)) return;
  NoteObject(page, object);
  RedrawChanged(page);
}

void ExposeCB(Widget, XtPointer, XtPointer) {
  if (!AimAtDrawingArea()) return;
  SetDrawFunction(GXcopy);
  CopyPixmapToWindow(0, 0, kPageWidth, kPageHeight);
  ThePointerSquare.on = false;
  TavoPointer* pointer = TheDocument ? TheDocument->pointer : nullptr;
  if (pointer && pointer->visible) DrawPointer(pointer);
}

void MoveTelepointer(TavoPageList* document, int, int, int x, int y) {
  TavoPointer* pointer = document ? document->pointer : nullptr;
  if (!pointer || !AimAtDrawingArea()) return;
  DrawPixmap = BackingPixmap;
  if (!pointer->visible)
    pointer->visible = 1;  // nothing of it is on the window to erase
  else
    ErasePointer();
  pointer->MoveTo(x, y);
  DrawPointer(pointer);
}

void UnmanageCB(Widget widget, XtPointer, XtPointer) { XtUnmanageChild(widget); }
