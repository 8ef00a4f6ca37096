#include "document/Template.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/TagFile.h"
#include "objects/DrawObject.h"

Template::Template(TagNode* element, const char* directory) { ReadItems(element, directory); }

Template::Template(const char* fileName) : file(strdup(fileName ? fileName : "")) {
  ReadTagFile(file, [this](TagNode* root, const char* directory) { ReadItems(root, directory); });
}

Template::~Template() {
  DisplayNode* node = first;
  while (node) {
    DisplayNode* next = node->next;
    delete node;
    node = next;
  }
  free(name);
  free(file);
}

void Template::AddItem(DrawObject* object) {
  DisplayNode* node = new DisplayNode(object);
  node->prev = last;
  if (last) last->next = node;
  else first = node;
  last = node;
}

void Template::Draw(float zoom, int dx, int dy) {
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object) node->object->Draw(zoom, dx, dy);
}

int Template::PrintableCount() const {
  int n = 0;
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object && node->object->GetType() != TYPE_GROUP) ++n;
  return n;
}

void TemplateList::Add(Template* added) {
  if (!added) return;
  int place = 0;
  Template* tail = nullptr;
  for (Template* t = first; t; t = t->next, ++place) tail = t;
  added->prev = tail;
  added->next = nullptr;
  if (tail) tail->next = added;
  else first = added;
  free(added->name);
  added->name = static_cast<char*>(malloc(20));
  snprintf(added->name, 20, "Template%2.2d", place);
}
