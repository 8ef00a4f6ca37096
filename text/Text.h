// A block of text: an owned chain of text items laid out line by line from
// the text's origin (x the left edge, y the first baseline).
#pragma once
#include "objects/DrawObject.h"
#include "text/TextItem.h"

class Text : public DrawObject {
 public:
  // One item per line of the string (none: one empty item); width, height
  // and the integer before the font are ignored.
  Text(int x, int y, int width, int height, int colour, const char* text, int length, float size,
       int unused, const char* font, int number, float scale);
  // Takes over the chain as it is.
  Text(int x, int y, int width, int height, TextItem* first, int size, int number, float scale);
  ~Text() override;
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  Text* Clone() override;
  int GetType() override { return TYPE_TEXT; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;
  void SetNumber(int* counter) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void DrawHandles(float zoom) override;
  void Move(int dx, int dy) override;
  void GetBBox(int* x1, int* y1, int* x2, int* y2) override;
  void WriteTemplate(FILE* out) override;
  bool HasWrittenContent() override;  // an item with text

  // Places the items and sets width and height.
  virtual void Layout();

  // A new origin, chain, size and scale; items of the old chain that the
  // new one does not hold are deleted.
  void Reset(int x, int y, TextItem* first, float size, float scale);

  TextItem* first = nullptr;
  float scale = 1.0f;  // the zoom at which the items were last measured
  float size = 0.0f;   // the nominal font size
};

// The object as a Text when it is one; null otherwise.
Text* AsText(DrawObject* object);
