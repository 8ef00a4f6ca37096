#include "receiver/LineHandlers.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "objects/FilledPoly.h"
#include "objects/FreeHand.h"
#include "objects/Line.h"
#include "objects/PolyLines.h"
#include "receiver/PageDamage.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"

namespace {

XPoint Point(long long x, long long y) {
  // Points are 16-bit, like everything X draws.
  return XPoint{static_cast<short>(x), static_cast<short>(y)};
}

// The point a segment gives: the first its start, every other its end.
XPoint SegmentPoint(const DrawObject* object, int first) {
  if (object->number == first) return Point(object->x, object->y);
  return Point(static_cast<long long>(object->x) + object->width,
               static_cast<long long>(object->y) + object->height);
}

}  // namespace

// The points of the segments numbered first to last, which are marked for
// DeleteSelected; every other object of the layer is unmarked. Numbers may
// repeat, so no more points are taken than the range has numbers.
std::vector<XPoint> CollectSegments(TavoDrawList* layer, int first, int last) {
  const unsigned long long room =
      static_cast<unsigned long long>(static_cast<long long>(last) - first) + 1;
  std::vector<ListNode*> inRange;
  if (!NodesNumbered(layer, first, last, inRange)) return CollectSegmentsByWalk(layer, first, last);
  // Unmarking everything first and then going through the numbered nodes in
  // layer order leaves every object as the walk over all of them does.
  for (DrawObject* object : layer->MarkedObjects()) object->selection = 0;
  std::vector<XPoint> points;
  for (ListNode* node : inRange) {
    DrawObject* object = static_cast<DrawObject*>(node->element);
    if (points.size() >= room) {
      object->selection = 0;
      continue;
    }
    object->selection = 1;
    points.push_back(SegmentPoint(object, first));
  }
  return points;
}

std::vector<XPoint> CollectSegmentsByWalk(TavoDrawList* layer, int first, int last) {
  std::vector<XPoint> points;
  const unsigned long long room =
      static_cast<unsigned long long>(static_cast<long long>(last) - first) + 1;
  for (ListNode* node = layer->Head(); node; node = node->next) {
    DrawObject* object = static_cast<DrawObject*>(node->element);
    if (!object) continue;
    if (object->number < first || object->number > last || points.size() >= room) {
      object->selection = 0;
      continue;
    }
    object->selection = 1;
    points.push_back(SegmentPoint(object, first));
  }
  return points;
}

namespace {

// Makes the point-list object from the segments (none when `collect` is
// false), adds it to the current layer and returns it; null when the page
// has no layer to put it in.
template <class Make>
FreeHand* CreatePointList(TavoPageList* doc, int p, bool collect, int first, int last,
                          Make make) {
  TavoPage* page = FindOrCreatePage(doc, p);
  TavoDrawList* layer = page->CurrentLayer();
  if (!layer) return nullptr;
  XPoint* points = nullptr;
  int count = 0;
  if (collect) {
    std::vector<XPoint> collected = CollectSegments(layer, first, last);
    // Hidden now, gone from the pixmap at the next redraw.
    NoteSelected(page);
    page->DeleteSelected();
    count = static_cast<int>(collected.size());
    if (count) {
      points = new XPoint[collected.size()];
      std::copy(collected.begin(), collected.end(), points);
    }
  }
  FreeHand* object = make(points, count);
  page->AddObject(layer, object);
  NoteObject(page, object);
  return object;
}

// A stroke on an empty current layer is not made at all.
bool EmptyCurrentLayer(TavoPageList* doc, int p) {
  TavoDrawList* layer = FindOrCreatePage(doc, p)->CurrentLayer();
  return !layer || layer->Count() == 0;
}

}  // namespace

void CreateLine(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2, int,
                int fcolor, int linewidth, int linestyle, int arrowstyle) {
  TavoPage* page = FindOrCreatePage(doc, p);
  TavoDrawList* layer = page->CurrentLayer();
  if (!layer) return;
  // The dispatcher's pixels are 16-bit: the differences cannot overflow.
  Line* line = new Line(x1, y1, x2 - x1, y2 - y1, 1, fcolor, linewidth, linestyle, arrowstyle, 0,
                        n, 0, 0);
  page->AddObject(layer, line);
  DrawObjectNow(page, line);
}

void CreateFreeHand(TavoPageList* doc, int p, int n, int fcolor, int linewidth, int first,
                    int last) {
  const bool collect = first <= last;
  if (collect && EmptyCurrentLayer(doc, p)) return;
  CreatePointList(doc, p, collect, first, last, [&](XPoint* points, int count) {
    return new FreeHand(0, 0, 0, 0, fcolor, linewidth, points, count, n);
  });
}

void CreateFilledPoly(TavoPageList* doc, int p, int n, int fcolor, int, int first, int last) {
  const bool collect = first < last;
  FreeHand* polygon = CreatePointList(doc, p, collect, first, last,
                                      [&](XPoint* points, int count) {
                                        return new FilledPoly(0, 0, 0, 0, fcolor, points, count, n);
                                      });
  if (!polygon) return;
  // Its segments, hidden now, still show: their areas go with the polygon's.
  if (collect)
    RepaintObjectNow(FindOrCreatePage(doc, p), polygon);
  else
    DrawObjectNow(FindOrCreatePage(doc, p), polygon);
}

void CreatePolyLines(TavoPageList* doc, int p, int n, int fcolor, int linewidth, int linestyle,
                     int first, int last) {
  CreatePointList(doc, p, first < last, first, last, [&](XPoint* points, int count) {
    return new PolyLines(0, 0, 0, 0, fcolor, linewidth, linestyle, points, count, n);
  });
}
