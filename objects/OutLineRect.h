// The outline of an axis-aligned rectangle, with a line width and style.
#pragma once
#include "objects/DrawObject.h"

// Its geometry is exactly the stored x, y, width and height; line width, style and colour come
// from OutLineObject.
class OutLineRect : public OutLineObject {
 public:
  OutLineRect(int x, int y, int width, int height, int fcolor, int linewidth, int linestyle,
              int number)
      : OutLineObject(x, y, width, height, fcolor, linewidth, linestyle, number) {}

  OutLineRect* Clone() override;
  int GetType() override { return TYPE_OUTLINE_RECT; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  // Does nothing when either side is zero.
  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  // 1 when the point is within the hit margin of an edge, else 0.
  int Contains(int px, int py) override;
  void WriteTemplate(FILE* out) override;
};
