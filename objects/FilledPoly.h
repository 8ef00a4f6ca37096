// A polygon through a list of points, filled with one colour by the
// even-odd rule.
#pragma once
#include "objects/FreeHand.h"

class FilledPoly : public FreeHand {
 public:
  FilledPoly(int x, int y, int width, int height, int fcolor, XPoint* points, int count,
             int number)
      : FreeHand(x, y, width, height, fcolor, 0, points, count, number) {}

  FilledPoly* Clone() override;
  int GetType() override { return TYPE_FILLED_POLY; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  // Inside by the parity of the edges crossed on the way from the page origin.
  int Contains(int px, int py) override;
  void WriteTemplate(FILE* out) override { Write(out); }
};
