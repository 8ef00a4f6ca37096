// How far each kind of object draws at a zoom, and how its box follows a zoom.
#include "document/DrawnExtent.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "document/GroupMembers.h"
#include "objects/BoxShape.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/Line.h"
#include "objects/DrawObject.h"
#include "text/Char.h"
#include "text/Text.h"
#include "text/InkBounds.h"
#include "text/TextItem.h"

namespace {

// Beyond every corner of a box: rounding of scaled corners, the minimum
// size of a filled box and the half pixel of thin lines.
constexpr long long kSlack = 3;
// Values far past X's 16-bit coordinates are all alike to the page.
constexpr double kFar = 1e12;

// Floor and ceiling by truncation, exact within kFar, without a call to
// the library: a zoom finds every object of a page again.
long long Down(double v) {
  v = std::clamp(v, -kFar, kFar);
  const long long t = static_cast<long long>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}
long long Up(double v) {
  v = std::clamp(v, -kFar, kFar);
  const long long t = static_cast<long long>(v);
  return static_cast<double>(t) < v ? t + 1 : t;
}

PixelBox Around(double ax, double ay, double bx, double by, long long margin) {
  PixelBox box;
  box.x1 = Down(std::min(ax, bx)) - margin;
  box.y1 = Down(std::min(ay, by)) - margin;
  box.x2 = Up(std::max(ax, bx)) + margin + 1;
  box.y2 = Up(std::max(ay, by)) + margin + 1;
  return box;
}

// Reach of a stroke of the stored width: the widest of the widths that
// drawing may use (the stored one, at least the 2 of arrow heads, scaled by
// a zoom above 1), times the arrow head's reach of under three widths,
// plus the half width.
long long StrokeMargin(int linewidth, float zoom) {
  const double z = std::max(1.0, static_cast<double>(zoom));
  const double widest = std::max(2.0, static_cast<double>(linewidth)) * z;
  return Up(std::min(4.0 * widest, kFar)) + kSlack;
}

// The points from `from` on (and the first, when `withFirst`).
DrawnExtent PointsExtent(FreeHand& o, float zoom, long long margin, int from = 0,
                         bool withFirst = false) {
  DrawnExtent extent;
  const int n = o.PointCount();
  if (from >= n) return extent;
  const double z = static_cast<double>(zoom);
  const int start = withFirst ? 0 : from;
  double x1 = o.points[start].x, y1 = o.points[start].y, x2 = x1, y2 = y1;
  for (int i = from; i < n; i++) {
    x1 = std::min(x1, static_cast<double>(o.points[i].x));
    x2 = std::max(x2, static_cast<double>(o.points[i].x));
    y1 = std::min(y1, static_cast<double>(o.points[i].y));
    y2 = std::max(y2, static_cast<double>(o.points[i].y));
  }
  extent.box = Around(x1 * z, y1 * z, x2 * z, y2 * z, margin);
  return extent;
}

// The glyphs' metrics bound their ink exactly.
PixelBox AroundInk(const InkBounds& ink) {
  if (ink.Empty()) return PixelBox{};
  return PixelBox{ink.x1, ink.y1, ink.x2, ink.y2};
}

// Only the kinds whose drawing is known here: a kind made from them may
// draw otherwise.
template <class Kind>
Kind* Exactly(DrawObject* object) {
  return typeid(*object) == typeid(Kind) ? static_cast<Kind*>(object) : nullptr;
}

// Every item as drawn, in the fonts that drawing at the zoom uses.
DrawnExtent TextExtent(Text& text, float zoom) {
  DrawnExtent extent;
  for (TextItem* item = text.first; item; item = item->next) {
    InkBounds ink;
    if (typeid(*item) != typeid(TextItem) || !item->DrawnInk(zoom, &ink)) {
      extent.bounded = false;
      return extent;
    }
    extent.box.Join(AroundInk(ink));
  }
  return extent;
}

DrawnExtent LeafExtent(DrawObject* object, float zoom) {
  DrawnExtent extent;
  switch (object->GetType()) {
    case TYPE_FILLED_RECT:
    case TYPE_FILLED_CIRC:
    case TYPE_OUTLINE_RECT:
    case TYPE_OUTLINE_CIRC:
    case TYPE_LINE:
    case TYPE_ARROW: {
      const ScalingExtent scaling = ScalingOf(object);
      if (!scaling.scales) break;
      extent.box = scaling.At(zoom);
      return extent;
    }
    case TYPE_FREEHAND:
    case TYPE_FILLED_POLY:
    case TYPE_POLYLINES:
      if (FreeHand* o = dynamic_cast<FreeHand*>(object))
        return PointsExtent(*o, zoom, StrokeMargin(o->linewidth, zoom));
      break;
    case TYPE_TEXT:
      if (Text* text = Exactly<Text>(object)) return TextExtent(*text, zoom);
      break;
    case TYPE_CHAR:
      if (Char* character = Exactly<Char>(object)) {
        InkBounds ink;
        if (!character->DrawnInk(zoom, &ink)) break;
        extent.box = AroundInk(ink);
        return extent;
      }
      break;
    default:
      break;
  }
  extent.bounded = false;
  return extent;
}

}  // namespace

ScalingExtent ScalingOf(DrawObject* object) {
  ScalingExtent scaling;
  if (!object) return scaling;
  switch (object->GetType()) {
    case TYPE_FILLED_RECT:
    case TYPE_FILLED_CIRC:
      // A repaint of a dense page pays for every pixel it adds around them:
      // the kinds whose drawing is known are bounded by their one request.
      if (Exactly<FilledRect>(object)) scaling.fillMargin = 0;
      if (Exactly<FilledCirc>(object)) scaling.fillMargin = 1;
      break;
    case TYPE_OUTLINE_RECT:
    case TYPE_OUTLINE_CIRC:
    case TYPE_LINE:
    case TYPE_ARROW:
      if (OutLineObject* o = dynamic_cast<OutLineObject*>(object)) {
        scaling.linewidth = std::max(0, o->linewidth);
        break;
      }
      return scaling;
    default:
      return scaling;
  }
  scaling.scales = true;
  scaling.x1 = object->x;
  scaling.y1 = object->y;
  scaling.x2 = static_cast<long long>(object->x) + object->width;
  scaling.y2 = static_cast<long long>(object->y) + object->height;
  return scaling;
}

PixelBox ScalingExtent::At(float zoom) const {
  if (linewidth < 0 && fillMargin >= 0) {
    // Of no size, a rectangle draws nothing. The server may round an arc's
    // edge a pixel past its box.
    if (fillMargin == 0 && (x2 == x1 || y2 == y1)) return PixelBox{};
    const XBox b = FilledRequestBox(static_cast<int>(x1), static_cast<int>(y1),
                                    static_cast<int>(x2 - x1), static_cast<int>(y2 - y1), zoom);
    return PixelBox{b.x - fillMargin, b.y - fillMargin,
                    b.x + static_cast<long long>(b.width) + fillMargin,
                    b.y + static_cast<long long>(b.height) + fillMargin};
  }
  const double z = static_cast<double>(zoom);
  const long long margin = linewidth < 0 ? kSlack : StrokeMargin(linewidth, zoom);
  return Around(static_cast<double>(x1) * z, static_cast<double>(y1) * z,
                static_cast<double>(x2) * z, static_cast<double>(y2) * z, margin);
}

DrawnExtent AppendedExtent(DrawObject* object, int from, float zoom) {
  const int type = object ? object->GetType() : 0;
  FreeHand* o = dynamic_cast<FreeHand*>(object);
  if (!o || (type != TYPE_FREEHAND && type != TYPE_POLYLINES && type != TYPE_FILLED_POLY))
    return ExtentOf(object, zoom);
  // The segment from the last old point on; a polygon's fill changes only
  // inside the loop of the new points and the two ends they join, which
  // the first point closes.
  return PointsExtent(*o, zoom, StrokeMargin(o->linewidth, zoom), std::max(0, from - 1),
                      type == TYPE_FILLED_POLY);
}

void PixelBox::Join(const PixelBox& o) {
  if (o.Empty()) return;
  if (Empty()) {
    *this = o;
    return;
  }
  x1 = std::min(x1, o.x1);
  y1 = std::min(y1, o.y1);
  x2 = std::max(x2, o.x2);
  y2 = std::max(y2, o.y2);
}

PixelBox Joined(const std::vector<PixelBox>& boxes) {
  PixelBox joined;
  for (const PixelBox& box : boxes) joined.Join(box);
  return joined;
}

PixelBox PixelBox::Within(const PixelBox& o) const {
  PixelBox cut{std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
  if (cut.Empty()) return PixelBox{};
  return cut;
}

DrawnExtent ExtentOf(DrawObject* object, float zoom) {
  DrawnExtent extent;
  if (!object) return extent;
  if (!GroupMembers(object)) return LeafExtent(object, zoom);
  ForEachPart(object, [&extent, zoom](DrawObject* part) {
    if (GroupMembers(part)) return true;  // a group draws nothing of its own
    DrawnExtent leaf = LeafExtent(part, zoom);
    if (!leaf.bounded) extent = leaf;
    else extent.box.Join(leaf.box);
    return leaf.bounded;
  });
  return extent;
}

DrawnExtent ChangedItemExtent(DrawObject* text, TextItem* item, float zoom,
                              const std::string* alike) {
  DrawnExtent extent;
  InkBounds ink;
  if (!text || !Exactly<Text>(text) || !item || typeid(*item) != typeid(TextItem) ||
      !item->DrawnInk(zoom, &ink, alike)) {
    extent.bounded = false;
    return extent;
  }
  extent.box = AroundInk(ink);
  return extent;
}
