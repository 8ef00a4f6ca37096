// A single character placed on the page in one font, size and colour. It
// draws at every zoom and prints nothing in PostScript.
#pragma once
#include <string>

#include "base/HeldFont.h"
#include "objects/DrawObject.h"

struct InkBounds;

class Char : public ColoredObject {
 public:
  Char(int x, int y, int colour, char character, float size, int lineHeight, const char* font,
       int number, int index, float scale);

  Char* Clone() override;
  int GetType() override { return TYPE_CHAR; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int, int, float) override {}
  StateRecord* SwapState(StateRecord*) override { return nullptr; }
  void DrawHandles(float zoom) override;
  void GetBBox(int* x1, int* y1, int* x2, int* y2) override;
  void WriteTemplate(FILE* out) override;

  // Where Draw at the zoom (offset 0) can put pixels, into ink; false when
  // that cannot be told before drawing.
  bool DrawnInk(float zoom, InkBounds* ink);

  // Loads the font (kept in xfont) for size x scale and measures the
  // character; does nothing while the drawing context has no target.
  virtual void ComputeMetrics();

  HeldFont xfont;  // the X font it draws with; only characters keep one
  char character;
  std::string font;  // PostScript font name
  float size;
  int lineHeight;
  int top = 0;    // y minus the font's ascent
  int index;      // place in the text run it belongs to
  float scale;    // the zoom at which the font and the measures were made
};
