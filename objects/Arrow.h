// A line with exactly one head, at its end point, and a solid shaft.
#pragma once
#include "objects/Line.h"

class Arrow : public Line {
 public:
  Arrow(int x, int y, int width, int height, int ori, int fcolor, int linewidth, int linestyle,
        int direction, int number)
      : Line(x, y, width, height, ori, fcolor, linewidth, linestyle, 1, direction, number, 0,
             0) {}

  Arrow* Clone() override;
  int GetType() override { return TYPE_ARROW; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  // Encode is a line's: an arrow travels as a line with its arrow style.

  // Neither arrowstyle nor linestyle is consulted.
  void Draw(float zoom, int dx, int dy) override;
  // The line width widens the box downwards and upwards unless the height
  // is negative.
  void GetBBox(int* x1, int* y1, int* x2, int* y2) override;
  void WriteTemplate(FILE* out) override;
};
