// One run of text in one font, size and colour; a Text chains its items and
// places them line by line.
#pragma once
#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <string>

#include "base/HeldFont.h"
#include "base/XBox.h"
#include "objects/DrawObject.h"

struct InkBounds;

class TextItem : public ColoredObject {
 public:
  TextItem(int x, int y, int offx, int offy, int line, int colour, const char* text, int length,
           float size, const char* font, int number, int textNumber, float scale);

  TextItem* Clone() override;
  int GetType() override { return TYPE_TEXT_ITEM; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void Move(int dx, int dy) override;
  void GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) override;
  void WriteTemplate(FILE* out) override;

  // Loads the font for size x scale and measures the text with it; does
  // nothing while the drawing context has no target.
  virtual void ComputeMetrics();
  // The same measures as ComputeMetrics, for a text that has only gained
  // characters after its first `from`, which it was last measured with:
  // the lines before the one they join are not measured again.
  void ComputeAppendedMetrics(size_t from);

  // Where Draw at the zoom (offset 0) can put pixels, into ink; false when
  // that cannot be told before drawing. With `alike`, the characters that
  // each line shares at its start with the same line of alike are left
  // out: drawn in the same place, they look the same.
  bool DrawnInk(float zoom, InkBounds* ink, const std::string* alike = nullptr);

  // The characters, or null for an item without text.
  const char* Chars() const { return text ? text->c_str() : nullptr; }

  std::optional<std::string> text;  // may hold line feeds; none: no text
  std::string font;                 // PostScript font name
  int offx = 0;        // gap before the text, page pixels
  int offy = 0;        // shift of every baseline, page pixels
  int textWidth = 0;   // widest line in the item's font (the base width stays 0)
  int textHeight = 0;  // lines x lineHeight (the base height stays 0)
  int textNumber = -1;
  int line = 0;        // line number within the owning Text
  int length = 0;      // characters the text was made for
  HeldFont fontId;      // the font for size x scale
  HeldFont zoomFontId;  // the font of the last zoomed drawing
  float size = 0.0f;
  int lineHeight = 0;
  int ascent = 0;
  int descent = 0;
  float scale = 1.0f;  // the zoom at which fontId and the measures were made
  TextItem* next = nullptr;
  TextItem* prev = nullptr;

  // The measures at the plain size and the place that the owning Text's
  // layout gives them. The fields above may be measured at a zoom; drawing
  // scales these instead, so that a zoomed item is not zoomed twice.
  int plainX = 0, plainY = 0;
  int plainWidth = 0, plainHeight = 0, plainLineHeight = 0;

 private:
  static constexpr size_t kNotMeasured = static_cast<size_t>(-1);
  void Measure(float fontSize);
  size_t measuredChars_ = kNotMeasured;  // the text's length when it was last measured
  // The box that stands for text too small to read at the zoom.
  XBox UnreadableBox(float zoom, int dx, int dy) const;
  // Calls line(left, baseline, chars, count) for every line at the zoom.
  template <class Line>
  void ForEachPlacedLine(float zoom, bool own, int dx, int dy, Line line) const;
};

// Deletes the item and every item after it along next.
void DeleteChain(TextItem* first);
