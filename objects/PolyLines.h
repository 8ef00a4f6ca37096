// An open polyline with a line width and a dash style.
#pragma once
#include "objects/FreeHand.h"

class PolyLines : public FreeHand {
 public:
  PolyLines(int x, int y, int width, int height, int fcolor, int linewidth, int linestyle,
            XPoint* points, int count, int number)
      : FreeHand(x, y, width, height, fcolor, linewidth, points, count, number) {
    this->linestyle = linestyle;
  }

  PolyLines* Clone() override;
  int GetType() override { return TYPE_POLYLINES; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  // The scaled width has no minimum: 0 draws X's thin lines.
  void Draw(float zoom, int dx, int dy) override;
  void WriteTemplate(FILE* out) override { Write(out); }
};
