// An axis-aligned rectangle filled with one palette colour.
#pragma once
#include "objects/DrawObject.h"

// A ColoredObject drawn as its own box. It keeps DrawObject's handles, padded box, hit test and
// move; only its scaling is the filled one.
class FilledRect : public ColoredObject {
 public:
  FilledRect(int x, int y, int width, int height, int fcolor, int number)
      : ColoredObject(x, y, width, height, fcolor, number) {}

  FilledRect* Clone() override;
  int GetType() override { return TYPE_FILLED_RECT; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  // At least one pixel each way, so the fill never vanishes at a small zoom.
  void GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) override;
  void WriteTemplate(FILE* out) override;
};
