// The readers behind CreateObject, one per group of object elements. Each
// is handed an element whose name it knows and returns a new object, or
// null when the element makes none.
#pragma once

class DrawObject;
struct TagNode;

// The common attributes of an element as the readers need them, with the
// flip of y from a bottom-left origin applied in 64 bits and held to the
// int range.
struct ElementReading {
  const TagNode* element;
  int flip;  // 0: y as read; otherwise the height the y rules flip against

  int Int(const char* key, int fallback = 0) const;
  float Float(const char* key, float fallback) const;
  const char* Text(const char* key) const;  // null when missing
  // y of a box (flip - y - height), of a text or formula (flip - y), and
  // y as read.
  int BoxY() const;
  int TextY() const;
  int PlainY() const { return Int("y"); }
  // Stores the position attribute into the object (when there is one).
  DrawObject* Placed(DrawObject* object) const;
};

// Readers of the object elements; the directory resolves the files that
// elements name.
using ElementReader = DrawObject* (*)(const ElementReading& element, const char* directory);
DrawObject* ReadFilledRect(const ElementReading& element, const char* directory);
DrawObject* ReadOutLineRect(const ElementReading& element, const char* directory);
DrawObject* ReadFilledCirc(const ElementReading& element, const char* directory);
DrawObject* ReadOutLineCirc(const ElementReading& element, const char* directory);
DrawObject* ReadLine(const ElementReading& element, const char* directory);
DrawObject* ReadArrow(const ElementReading& element, const char* directory);
DrawObject* ReadPointer(const ElementReading& element, const char* directory);
DrawObject* ReadFreeHand(const ElementReading& element, const char* directory);
DrawObject* ReadPolyLines(const ElementReading& element, const char* directory);
DrawObject* ReadFilledPoly(const ElementReading& element, const char* directory);
DrawObject* ReadText(const ElementReading& element, const char* directory);
DrawObject* ReadChar(const ElementReading& element, const char* directory);
DrawObject* ReadFormel(const ElementReading& element, const char* directory);
DrawObject* ReadImage(const ElementReading& element, const char* directory);
DrawObject* ReadPageFile(const ElementReading& element, const char* directory);
DrawObject* ReadGroup(const ElementReading& element, const char* directory);

// Elements of a page file count their depth on from the element that names
// the file, so that nesting through page files meets the same bound.
class NestedFileDepth {
 public:
  explicit NestedFileDepth(const TagNode* naming);
  ~NestedFileDepth();
  NestedFileDepth(const NestedFileDepth&) = delete;
  NestedFileDepth& operator=(const NestedFileDepth&) = delete;

 private:
  int saved_;
};
