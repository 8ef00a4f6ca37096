/*
 * Builds a template's chain of display nodes, either from tag elements or from a tag file, and
 * flags each item as templated. It also draws and counts the items, and writes them either as a
 * named TEMPLATE element or as bare template items. The chain is linked both ways from first to
 * last. The destructor frees only its nodes and the two strings.
 */
#include "document/Template.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/TagEscapes.h"
#include "document/ContainerReading.h"
#include "document/TagFile.h"
#include "objects/DrawObject.h"

Template::Template(TagNode* element, const char* directory) { ReadItems(element, directory); }

// A null file name is stored as a copy of the empty string.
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

void Template::ReadItems(TagNode* element, const char* directory) {
  if (!element) return;
  ReadObjects(element, 0, directory, [this](DrawObject* object) { AddItem(object); });
}

// A null object still gets a node. Draw, PrintableCount and both writers skip nodes without an
// object.
void Template::AddItem(DrawObject* object) {
  if (object) object->templated = 1;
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

void Template::Write(FILE* out) {
  fputs("<TEMPLATE name=\"", out);
  // A template without a name writes an empty name attribute.
  WriteQuotedValue(out, name ? name : "");
  fputs("\">\n", out);
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object) node->object->Write(out);
  fprintf(out, "</TEMPLATE>\n");
}

void Template::WriteItems(FILE* out) {
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object) node->object->WriteTemplate(out);
}
