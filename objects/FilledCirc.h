// An axis-aligned ellipse, inscribed in its box, filled with one colour.
#pragma once
#include "objects/DrawObject.h"

// A ColoredObject whose box holds an ellipse. It overrides the filled scaling, the midpoint
// handles and the focal hit test, and keeps DrawObject's padded box and move.
class FilledCirc : public ColoredObject {
 public:
  FilledCirc(int x, int y, int width, int height, int fcolor, int number)
      : ColoredObject(x, y, width, height, fcolor, number) {}

  // Returns a new object with the same box, colour and number.
  FilledCirc* Clone() override;
  int GetType() override { return TYPE_FILLED_CIRC; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void DrawHandles(float zoom) override;
  void GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) override;
  int Contains(int px, int py) override;
  void WriteTemplate(FILE* out) override;
};
