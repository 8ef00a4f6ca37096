// Readers of the shape elements: rectangles, ellipses, lines, arrows, the
// telepointer and the point lists.
#include <algorithm>

#include "base/XBox.h"
#include "document/ElementReaders.h"
#include "document/ReadBudget.h"
#include "document/TagFile.h"
#include "document/TagValues.h"
#include "objects/Arrow.h"
#include "objects/FilledCirc.h"
#include "objects/FilledPoly.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/Line.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "objects/PolyLines.h"
#include "objects/TavoPointer.h"

namespace {

// A point count from a file is held to what a stroke can sensibly carry and
// to what the file's size allows, so that a hostile count cannot exhaust
// memory; points without a child are (0, 0) anyway.
constexpr int kMaxFilePoints = 1 << 16;

short ToShort(long long v) { return static_cast<short>(XCoord(v)); }

// The points of a point-list element: at most count children, whatever
// their names, each flipped when the flip is set and it has a y.
struct PointList {
  explicit PointList(const ElementReading& element)
      : count(TakeFilePoints(std::clamp(element.Int("count"), 0, kMaxFilePoints))),
        points(new XPoint[count]()) {
    int i = 0;
    for (const TagNode* child = element.element->firstChild; child && i < count;
         child = child->next, ++i) {
      points[i].x = ToShort(IntAttribute(child, "x", 0));
      long long y = IntAttribute(child, "y", 0);
      if (element.flip != 0 && child->GetAttribute("y")) y = element.flip - y;
      points[i].y = ToShort(y);
    }
  }
  int count;
  XPoint* points;  // handed to the object, which owns it
};

}  // namespace

DrawObject* ReadFilledRect(const ElementReading& e, const char*) {
  return e.Placed(new FilledRect(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"),
                                 e.Int("fcolor"), -1));
}

DrawObject* ReadOutLineRect(const ElementReading& e, const char*) {
  return e.Placed(new OutLineRect(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"),
                                  e.Int("fcolor"), e.Int("linewidth"), e.Int("linestyle"), -1));
}

DrawObject* ReadFilledCirc(const ElementReading& e, const char*) {
  return e.Placed(new FilledCirc(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"),
                                 e.Int("fcolor"), -1));
}

DrawObject* ReadOutLineCirc(const ElementReading& e, const char*) {
  return e.Placed(new OutLineCirc(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"),
                                  e.Int("fcolor"), e.Int("linewidth"), e.Int("linestyle"), -1));
}

DrawObject* ReadLine(const ElementReading& e, const char*) {
  return e.Placed(new Line(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"), e.Int("ori"),
                           e.Int("fcolor"), e.Int("linewidth"), e.Int("linestyle"),
                           e.Int("arrowstyle"), e.Int("direction"), -1, 0, 0));
}

// An arrow is always solid and comes back unplaced.
DrawObject* ReadArrow(const ElementReading& e, const char*) {
  return new Arrow(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"), e.Int("ori"),
                   e.Int("fcolor"), e.Int("linewidth"), 0, e.Int("direction"), -1);
}

// The telepointer is never flipped.
DrawObject* ReadPointer(const ElementReading& e, const char*) {
  return new TavoPointer(e.Int("x"), e.PlainY(), e.Int("status", 1));
}

// A stroke's box starts at its smallest point.
DrawObject* ReadFreeHand(const ElementReading& e, const char*) {
  PointList list(e);
  int x = e.Int("x"), y = e.BoxY();
  for (int i = 0; i < list.count; i++) {
    x = std::min<int>(x, list.points[i].x);
    y = std::min<int>(y, list.points[i].y);
  }
  return e.Placed(new FreeHand(x, y, e.Int("width"), e.Int("height"), e.Int("fcolor"),
                               e.Int("linewidth"), list.points, list.count, -1));
}

DrawObject* ReadPolyLines(const ElementReading& e, const char*) {
  PointList list(e);
  return e.Placed(new PolyLines(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"),
                                e.Int("fcolor"), e.Int("linewidth"), e.Int("linestyle"),
                                list.points, list.count, -1));
}

DrawObject* ReadFilledPoly(const ElementReading& e, const char*) {
  PointList list(e);
  return e.Placed(new FilledPoly(e.Int("x"), e.BoxY(), e.Int("width"), e.Int("height"),
                                 e.Int("fcolor"), list.points, list.count, -1));
}
