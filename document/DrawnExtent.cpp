// How far each kind of object draws at a zoom, and how its box follows a zoom.
#include "document/DrawnExtent.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "document/GroupMembers.h"
#include "objects/ArrowHead.h"
#include "objects/BoxShape.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/Line.h"
#include "objects/DrawObject.h"
#include "base/XBox.h"
#include "base/Zoom.h"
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

// Half the width of a stroke drawn `width` pixels wide, rounded up: the
// server fills the pixels whose centres lie within half the width of the
// path, round caps reach that far past an end (butt caps no further than
// half the width across it), and the miter joins of a rectangle's right
// angles as far in each axis. Thin lines are taken as 1 wide, as X allows.
long long StrokeReach(long long width) { return (std::max(0LL, width) + 1) / 2; }

// The width a stroke of the stored width is drawn with at the zoom: the
// zoomed width, at least 1 (a stored 0 draws a thin line, which reaches
// no further).
long long DrawnWidth(int linewidth, float zoom) {
  return std::max(1LL, static_cast<long long>(XExtent(ZoomLineWidth(linewidth, zoom))));
}

// trunc(v x zoom) in single precision, as drawing scales a coordinate.
long long Scaled(long long v, float zoom) {
  return TruncToInt(static_cast<float>(v) * zoom);
}

// Which ends of a line carry heads: the end point with style 1 (and always
// for an arrow), the start point with 2, both with 3.
int HeadsOf(Line& line) {
  const int style = line.GetType() == TYPE_ARROW ? 1 : line.arrowstyle;
  if (style < 1 || style > 3) return 0;
  const bool atStart = style >= 2, atEnd = style != 2;
  // The start is the first end (x, y) unless the direction turns it.
  const bool startFirst = line.direction == 0;
  int heads = line.ori == 0 ? ScalingExtent::kFalling : 0;
  if ((atStart && startFirst) || (atEnd && !startFirst)) heads |= ScalingExtent::kHeadAtFirst;
  if ((atStart && !startFirst) || (atEnd && startFirst)) heads |= ScalingExtent::kHeadAtSecond;
  return heads;
}

// The points from `from` on (and the first, when `withFirst`).
DrawnExtent PointsExtent(FreeHand& o, float zoom, long long margin, int from = 0,
                         bool withFirst = false) {
  DrawnExtent extent;
  const int n = o.PointCount();
  if (from >= n) return extent;
  const int start = withFirst ? 0 : from;
  long long x1 = o.points[start].x, y1 = o.points[start].y, x2 = x1, y2 = y1;
  // A long stroke's runs hold the box of all its points.
  SegmentRuns::Box all;
  const SegmentRuns* runs = from == 0 ? o.Runs() : nullptr;
  if (runs && runs->PointsBox(&all)) {
    x1 = all.x1, y1 = all.y1, x2 = all.x2, y2 = all.y2;
    from = n;
  }
  for (int i = from; i < n; i++) {
    x1 = std::min<long long>(x1, o.points[i].x);
    x2 = std::max<long long>(x2, o.points[i].x);
    y1 = std::min<long long>(y1, o.points[i].y);
    y2 = std::max<long long>(y2, o.points[i].y);
  }
  // Scaling by truncation keeps the order of coordinates: the least and
  // greatest scaled are the scaled least and greatest.
  extent.box = PixelBox{Scaled(x1, zoom) - margin, Scaled(y1, zoom) - margin,
                        Scaled(x2, zoom) + margin + 1, Scaled(y2, zoom) + margin + 1};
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
        return PointsExtent(*o, zoom, PointsMargin(*o, zoom));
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

long long PointsMargin(FreeHand& o, float zoom) {
  // A polygon is filled within its points; the others stroke each segment
  // alone, with caps and no joins.
  if (o.GetType() == TYPE_FILLED_POLY) return 1;
  return StrokeReach(DrawnWidth(o.linewidth, zoom));
}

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
        if (Line* line = dynamic_cast<Line*>(object)) scaling.heads = HeadsOf(*line);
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
  if (linewidth < 0) {
    const double z = static_cast<double>(zoom);
    return Around(static_cast<double>(x1) * z, static_cast<double>(y1) * z,
                  static_cast<double>(x2) * z, static_cast<double>(y2) * z, kSlack);
  }
  // The corners as drawing scales them: a line's two ends each, the
  // shapes' far corner as the scaled origin plus the scaled size.
  const long long sx = Scaled(x1, zoom), sy = Scaled(y1, zoom);
  const long long ex = sx + Scaled(x2 - x1, zoom), ey = sy + Scaled(y2 - y1, zoom);
  PixelBox box{std::min({sx, ex, Scaled(x2, zoom)}), std::min({sy, ey, Scaled(y2, zoom)}),
               std::max({sx, ex, Scaled(x2, zoom)}) + 1, std::max({sy, ey, Scaled(y2, zoom)}) + 1};
  long long width = DrawnWidth(linewidth, zoom);
  if (heads) {
    // The heads' points as drawing finds them, each a tip with its flanks
    // and base, stroked as wide as the shaft.
    const int w = ZoomLineWidth(linewidth > 1 ? linewidth : 2, zoom);
    width = std::max(1, XExtent(w));
    const HeadPoint first{sx, (heads & kFalling) ? ey : sy};
    const HeadPoint second{ex, (heads & kFalling) ? sy : ey};
    auto join = [&box](const ArrowHeadShape& head) {
      for (const HeadPoint& p : {head.q1, head.q2, head.base})
        box.Join(PixelBox{p.x, p.y, p.x + 1, p.y + 1});
    };
    if (heads & kHeadAtFirst) join(ArrowHead(second, first, w));
    if (heads & kHeadAtSecond) join(ArrowHead(first, second, w));
  }
  const long long margin = StrokeReach(width);
  return PixelBox{box.x1 - margin, box.y1 - margin, box.x2 + margin, box.y2 + margin};
}

DrawnExtent AppendedExtent(DrawObject* object, int from, float zoom) {
  const int type = object ? object->GetType() : 0;
  FreeHand* o = dynamic_cast<FreeHand*>(object);
  if (!o || (type != TYPE_FREEHAND && type != TYPE_POLYLINES && type != TYPE_FILLED_POLY))
    return ExtentOf(object, zoom);
  // The segment from the last old point on; a polygon's fill changes only
  // inside the loop of the new points and the two ends they join, which
  // the first point closes.
  return PointsExtent(*o, zoom, PointsMargin(*o, zoom), std::max(0, from - 1),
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
