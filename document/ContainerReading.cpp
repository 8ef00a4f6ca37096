/*
 * Name tests and a layer's y flip: only orient "bottomleft" gives 0, and any other or missing
 * orient gives kBottomUpFlip.
 */
#include "document/ContainerReading.h"

#include <cstring>

namespace {

constexpr int kBottomUpFlip = 1024;

}  // namespace

bool IsNamed(const TagNode* node, const char* name) {
  return node->name && strcmp(node->name, name) == 0;
}

int LayerFlip(const TagNode* layer) {
  const char* orient = layer->GetAttribute("orient");
  return orient && strcmp(orient, "bottomleft") == 0 ? 0 : kBottomUpFlip;
}
