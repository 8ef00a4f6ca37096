// Page backgrounds shared by pages: a template is a chain of drawing objects
// drawn under a page's own objects. The document's template list
// (TemplateList.h) owns the templates and names them by their place.
#pragma once
#include <cstdio>

#include "document/DisplayList.h"

class DrawObject;
struct TagNode;

struct Template {
  Template() = default;
  Template(TagNode* element, const char* directory);
  explicit Template(const char* fileName);
  ~Template();  // the chain and the strings; the objects are not released
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

  // Appends an object for every element under the given one.
  void ReadItems(TagNode* element, const char* directory);
  void AddItem(DrawObject* object);
  // Every item, first to last, without a visibility or group test.
  void Draw(float zoom, int dx, int dy);
  int PrintableCount() const;  // items that are not groups
  void Write(FILE* out);
  void WriteItems(FILE* out);  // the items alone, as template elements

  Template* prev = nullptr;
  Template* next = nullptr;
  DisplayNode* first = nullptr;
  DisplayNode* last = nullptr;
  char* name = nullptr;  // "Template%2.2d" of its place, given by TemplateList::Add
  char* file = nullptr;
};
