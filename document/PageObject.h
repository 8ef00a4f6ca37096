// A page file shown as one object of the page's size: the drawing objects
// of the file, drawn in file order. It is never copied or encoded; it is
// written as the element that names its file, never as the file's objects.
#pragma once
#include <cstddef>
#include <string>

#include "objects/DrawObject.h"

class PageObject : public DrawObject {
 public:
  // Reads the file (directory followed by the file name) at once; a file
  // that cannot be read, or that is already being read further out, gives
  // no objects.
  PageObject(const char* directory, const char* fileName);
  ~PageObject() override;  // the objects, each group before its members
  PageObject(const PageObject&) = delete;
  PageObject& operator=(const PageObject&) = delete;

  PageObject* Clone() override { return nullptr; }
  int GetType() override { return TYPE_PAGE_OBJECT; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int, int*) override { return nullptr; }

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int, int, float) override {}
  StateRecord* SwapState(StateRecord*) override { return nullptr; }
  void WriteTemplate(FILE* out) override { Write(out); }
  virtual void Layout() {}

  // Null-terminated; an element that made no object ends it early.
  DrawObject** objects = nullptr;
  // As the element named it: relative to the directory of its document.
  std::string fileName;

 private:
  size_t made_ = 0;  // entries before the final null, nulls included
};
