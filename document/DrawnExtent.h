// Where an object's Draw can put pixels on the page at a zoom (offset 0):
// strokes by their reach at the width drawn (caps, joins and arrow heads
// included) and a pixel or two of rounding, so that a repaint draws no
// neighbour that the change cannot touch.
// Texts and characters are bounded by the fonts that drawing at the zoom
// uses. Formulas, pictures, nested pages and any kind not known here are
// not bounded at all.
#pragma once
#include <string>
#include <vector>

class DrawObject;
class FreeHand;
class TextItem;

// Half-open pixel box: x1 <= x < x2, y1 <= y < y2.
struct PixelBox {
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;

  bool Empty() const { return x2 <= x1 || y2 <= y1; }
  long long Area() const { return Empty() ? 0 : (x2 - x1) * (y2 - y1); }
  bool Meets(const PixelBox& o) const {
    return !Empty() && !o.Empty() && x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2;
  }
  // The smallest box holding both; an empty box adds nothing.
  void Join(const PixelBox& o);
  // The part inside o.
  PixelBox Within(const PixelBox& o) const;
  bool operator==(const PixelBox& o) const {
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
};

// The smallest box holding all of them.
PixelBox Joined(const std::vector<PixelBox>& boxes);

struct DrawnExtent {
  bool bounded = true;  // false: may draw anywhere
  PixelBox box;         // empty when it draws nothing
};

// What a rectangle, an ellipse, a line or an arrow draws at any zoom,
// from its stored corners and line width alone, so that an index can
// follow a zoom without reading the object again.
struct ScalingExtent {
  bool scales = false;  // false: the object is of another kind
  long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x, y and x + width, y + height
  int linewidth = -1;                        // below 0: filled, without a stroke
  // A line's arrow heads: at the end at (x1, y1), or at (x1, y2) with
  // kFalling, and at the other end.
  static constexpr int kHeadAtFirst = 1, kHeadAtSecond = 2, kFalling = 4;
  int heads = 0;
  // Filled: the rectangle's (0) or ellipse's (1) own request and how far
  // past it the server fills; -1: the scaled corners with slack.
  int fillMargin = -1;
  // Where it draws at the zoom, as ExtentOf says.
  PixelBox At(float zoom) const;
};
// Of an object that is not a group.
ScalingExtent ScalingOf(DrawObject* object);

// A group answers for what its members draw (it is never drawn itself in a
// display list, but a template draws it).
DrawnExtent ExtentOf(DrawObject* object, float zoom);

// How far a point-list object draws past its points at the zoom.
long long PointsMargin(FreeHand& o, float zoom);

// Where a point-list object draws what it did not draw before its points
// from `from` on were appended; any other object: all of it.
DrawnExtent AppendedExtent(DrawObject* object, int from, float zoom);

// Where an item of the text draws what it would not draw with the
// characters of `alike` in place of its own: the starts its lines share
// with alike are left out. Alike null: the whole item.
DrawnExtent ChangedItemExtent(DrawObject* text, TextItem* item, float zoom,
                              const std::string* alike);
