// Showing the page in the drawing area: everything drawn goes into the
// backing pixmap, the window is refreshed from it, and only the telepointer
// is drawn on the window alone, so that a copy from the pixmap erases it.
#pragma once
#include <X11/Intrinsic.h>

#include <vector>

#include "document/DrawnExtent.h"

class DisplayIndex;
class DrawObject;
class FreeHand;
class TavoPage;
class TavoPageList;

// The page (white when there is none) into the pixmap at the document's
// zoom, then copied to the window; flushes.
void RedrawPage(TavoPage* page);
// The same, each object of the page's display list given to `ready` just
// before it is drawn, so that a zoom walks the page once.
void RedrawPage(TavoPage* page, void (*ready)(DrawObject*));
// The areas of the page (within it) drawn again into the pixmap, clipped,
// from the template and the objects that meet them in stacking order (the
// index finds them, or the list is walked), then copied to the window.
void RepaintAreas(TavoPage* page, DisplayIndex* index, const std::vector<PixelBox>& areas);
// True when the backing pixmap shows the page (before the first redraw:
// the document's current page).
bool PixmapShows(const TavoPage* page);
// A new object of the page: when the page is the one shown, drawn at the
// zoom on window and pixmap (or, where it is not on top, its area redrawn);
// flushes. An object of another page waits for that page's redraw.
void DrawObjectNow(TavoPage* page, DrawObject* object);
// When the object is visible and on top of the page shown at its zoom, it
// is drawn over the page on window and pixmap and flushed, and true is
// returned; false: nothing was drawn.
bool DrawOnTopNow(TavoPage* page, DrawObject* object);
// Points from `from` on were just appended to the stroke (a freehand
// stroke or a polyline): when it is on top of the page shown at its zoom,
// its new segments are drawn over it and true is returned; false: nothing
// was drawn.
bool DrawAppendedNow(TavoPage* page, FreeHand* stroke, int from);
// A new object that takes the place of what the window still shows (the
// segments of a polygon): its area and the areas noted before repainted,
// when the page is the one shown.
void RepaintObjectNow(TavoPage* page, DrawObject* object);
// Between these two (they nest), the flushes of RedrawPage and
// DrawObjectNow wait for the end of the outermost batch, which flushes once
// when anything was drawn: a burst of units costs one flush, not one each.
void BeginDrawingBatch();
void EndDrawingBatch();
// The drawing area's expose callback: the whole pixmap to the window and
// the telepointer over it when it is shown.
void ExposeCB(Widget widget, XtPointer client_data, XtPointer call_data);
// Erases the telepointer from the square it was drawn in and draws it with
// its tip at the zoomed place of page pixel (x, y), on the window only. The
// page and object numbers of the datagram are not used.
void MoveTelepointer(TavoPageList* document, int page, int number, int x, int y);
void UnmanageCB(Widget widget, XtPointer client_data, XtPointer call_data);
