// Where the nodes of every page's stacking order come from.
#include <new>

#include "document/DisplayList.h"
#include "base/NodeSlabs.h"

namespace {

// Never released: display lists may be destroyed at exit after any other
// static.
NodeSlabs& Nodes() {
  static NodeSlabs* const nodes = new NodeSlabs(sizeof(DisplayNode));
  return *nodes;
}

}  // namespace

void* DisplayNode::operator new(size_t) {
  if (void* block = Nodes().Take()) return block;
  throw std::bad_alloc();
}

void DisplayNode::operator delete(void* node) { Nodes().Give(node); }
