// A typeset formula: its source, font, size and colour, and the parts that
// the typesetter made from them (rule lines, then one Text).
#pragma once
#include <string>
#include <vector>

#include "objects/DrawObject.h"

class Formel : public ColoredObject {
 public:
  // Width and height are replaced by the extent of the parts.
  Formel(int x, int y, int width, int height, int colour, const char* source, float size,
         const char* font, int number);
  ~Formel() override;
  Formel(const Formel&) = delete;
  Formel& operator=(const Formel&) = delete;

  Formel* Clone() override;
  int GetType() override { return TYPE_FORMEL; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void DrawHandles(float zoom) override;
  void Move(int dx, int dy) override;
  void GetBBox(int* x1, int* y1, int* x2, int* y2) override;
  void WriteTemplate(FILE* out) override;

  // Width and height from the largest right and bottom of the parts' boxes.
  virtual void ComputeBBox();

  // Deletes the parts and typesets the source again from the current
  // position, colour, font and size; then ComputeBBox.
  void Retypeset();

  std::string formel;  // the source
  std::string font;    // PostScript font name of the text runs
  int partCount = 0;
  float size = 0.0f;
  // partCount parts and a null; owned.
  std::vector<DrawObject*> parts;

 private:
  void DeleteParts();
};
