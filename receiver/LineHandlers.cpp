// Creation units for lines and the point-list objects made from them.
#include "receiver/LineHandlers.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "document/DisplayList.h"
#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/FilledPoly.h"
#include "objects/FreeHand.h"
#include "objects/Line.h"
#include "objects/PolyLines.h"
#include "objects/GroupMembership.h"
#include "objects/TavoPointer.h"
#include "receiver/ObjectLife.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"

namespace {

XPoint Point(long long x, long long y) {
  // Points are 16-bit, like everything X draws.
  return XPoint{static_cast<short>(x), static_cast<short>(y)};
}

// Every vertex of a shape drawn segment by segment: the first segment's
// start and end, then each later segment's end. A segment past the range's
// count of numbers (numbers may repeat) is left unmarked.
class SegmentPoints {
 public:
  SegmentPoints(int first, int last, std::vector<DrawObject*>* taken)
      : first_(first),
        room_(static_cast<unsigned long long>(static_cast<long long>(last) - first) + 1),
        taken_(taken) {}

  void Take(DrawObject* object) {
    if (segments_ >= room_) {
      object->selection = 0;
      return;
    }
    object->selection = 1;
    ++segments_;
    if (taken_) taken_->push_back(object);
    const long long endX = static_cast<long long>(object->x) + object->width;
    const long long endY = static_cast<long long>(object->y) + object->height;
    if (object->number == first_) points.push_back(Point(object->x, object->y));
    points.push_back(Point(endX, endY));
  }

  std::vector<XPoint> points;

 private:
  int first_;
  unsigned long long room_;
  unsigned long long segments_ = 0;
  std::vector<DrawObject*>* taken_;
};

}  // namespace

// The points of the segments numbered first to last, which are marked for
// DeleteSelected; every other object of the layer is unmarked.
std::vector<XPoint> CollectSegments(TavoDrawList* layer, int first, int last,
                                    std::vector<DrawObject*>* taken) {
  std::vector<ListNode*> inRange;
  if (!NodesNumbered(layer, first, last, inRange))
    return CollectSegmentsByWalk(layer, first, last, taken);
  // Unmarking everything first and then going through the numbered nodes in
  // layer order leaves every object as the walk over all of them does.
  for (DrawObject* object : layer->MarkedObjects()) object->selection = 0;
  SegmentPoints segments(first, last, taken);
  for (ListNode* node : inRange) segments.Take(static_cast<DrawObject*>(node->element));
  return std::move(segments.points);
}

std::vector<XPoint> CollectSegmentsByWalk(TavoDrawList* layer, int first, int last,
                                          std::vector<DrawObject*>* taken) {
  SegmentPoints segments(first, last, taken);
  for (ListNode* node = layer->Head(); node; node = node->next) {
    DrawObject* object = static_cast<DrawObject*>(node->element);
    if (!object) continue;
    if (object->number < first || object->number > last)
      object->selection = 0;
    else
      segments.Take(object);
  }
  return std::move(segments.points);
}

namespace {

// Segments that nothing holds any more are destroyed. One that something
// still holds (another layer, a group, the deleted list, the telepointer)
// stays alive and hidden, as a deletion leaves it: unmarked, or a group's
// member again, which showing the group leaves hidden.
void DestroySegments(TavoPage* page, TavoPageList* doc, std::vector<DrawObject*>& segments) {
  std::sort(segments.begin(), segments.end());
  segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
  for (DrawObject* segment : segments) {
    // One unmarked again, past the range's count, was not taken at all.
    if (segment == static_cast<DrawObject*>(doc->pointer) || segment->selection != 1) continue;
    if (ObjectHeld(doc, segment)) {
      segment->selection = HeldByGroup(segment) ? -1 : 0;
      segment->deleted = 1;
    } else if (GroupMembers(segment)) {
      // The group goes, and what it hid stays hidden without it.
      ForEachPart(segment, [](DrawObject* part) {
        if (!part->visible) part->deleted = 1;
        return true;
      });
    }
  }
  DestroyUnheld(page, doc, segments);
}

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
    std::vector<DrawObject*> segments;
    std::vector<XPoint> collected = CollectSegments(layer, first, last, &segments);
    // Hidden now, gone from the pixmap at the next redraw.
    NoteSelected(page);
    page->DeleteSelected();
    // The stroke carries their points: only what something else holds stays.
    DestroySegments(page, doc, segments);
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
