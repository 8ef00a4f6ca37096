// What the readers of the containers share: element names, the y orientation
// of a layer, the objects under an element and a page's run of layers.
#pragma once
#include "document/ObjectFactory.h"
#include "document/TagFile.h"

class DrawObject;

bool IsNamed(const TagNode* node, const char* name);

// Layers written by this system measure y from the top; any other
// orientation from the bottom of the page.
int LayerFlip(const TagNode* layer);

// Calls add(object) for every object that the element's children make.
template <class Add>
void ReadObjects(const TagNode* element, int flip, const char* directory, Add add) {
  for (TagNode* child = element->firstChild; child; child = child->next)
    if (DrawObject* object = CreateObject(child, flip, directory)) add(object);
}

// The run of LAYER children from the first child on, each read as a layer;
// returns the first child after the run. An element whose first child is
// no layer is read as one layer itself.
template <class ReadLayer>
const TagNode* ReadLayers(const TagNode* element, ReadLayer readLayer) {
  const TagNode* child = element->firstChild;
  if (!child) return nullptr;
  if (!IsNamed(child, "LAYER")) {
    readLayer(element);
    return nullptr;
  }
  for (; child && IsNamed(child, "LAYER"); child = child->next) readLayer(child);
  return child;
}
