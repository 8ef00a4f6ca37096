#include "document/DisplayList.h"

#include <vector>

#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "objects/DrawObject.h"

DisplayList::~DisplayList() {
  DisplayNode* node = first;
  while (node) {
    DisplayNode* next = node->next;
    delete node;
    node = next;
  }
}

void DisplayList::Insert(DrawObject* object) {
  if (!object) return;
  DisplayNode* node = new DisplayNode(object);
  if (object->position <= 0) {
    // Unplaced: on top with the next position.
    object->position = ++lastPosition;
    node->prev = last;
    if (last) last->next = node;
    else first = node;
    last = node;
    if (watcher) watcher->Linked(node);
    return;
  }
  // Placed: above the highest node whose position is not greater. Walking
  // from the top keeps a file read in stacking order linear.
  DisplayNode* below = last;
  while (below && below->object->position > object->position) below = below->prev;
  if (below) {
    node->prev = below;
    node->next = below->next;
    if (below->next) below->next->prev = node;
    else last = node;
    below->next = node;
  } else {
    node->next = first;
    if (first) first->prev = node;
    else last = node;
    first = node;
  }
  lastPosition = last->object->position;
  if (watcher) watcher->Linked(node);
}

void DisplayList::InsertMembers(DrawObject* group) {
  // Explicit stack: groups nested in data units have no depth limit.
  struct Frame {
    DrawObject* group;
    DrawObject* const* members;
  };
  std::vector<Frame> stack;
  DrawObject* const* members = GroupMembers(group);
  if (!members) return;
  stack.push_back({group, members});
  while (!stack.empty()) {
    DrawObject* member = *stack.back().members;
    if (!member) {
      DrawObject* done = stack.back().group;
      stack.pop_back();
      if (!stack.empty()) Insert(done);
      continue;
    }
    ++stack.back().members;
    if (DrawObject* const* inner = GroupMembers(member)) stack.push_back({member, inner});
    else Insert(member);
  }
}

void DisplayList::InsertOverlays(TavoOverlayList* overlays) {
  if (!overlays) return;
  for (ListNode* page = overlays->Head(); page; page = page->next) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(page->element);
    TavoDrawList* layer = overlay ? overlay->Layer(0) : nullptr;
    if (!layer) continue;
    for (ListNode* node = layer->Head(); node; node = node->next) {
      DrawObject* object = static_cast<DrawObject*>(node->element);
      if (!object) continue;
      InsertMembers(object);
      Insert(object);
    }
  }
}

DisplayNode* DisplayList::FindFromTop(DrawObject* object) const {
  for (DisplayNode* node = last; node; node = node->prev)
    if (node->object == object) return node;
  return nullptr;
}

void DisplayList::Remove(DrawObject* object) {
  DisplayNode* node = first;
  while (node && node->object != object) node = node->next;
  if (!node) return;
  if (watcher) watcher->Unlinking(node);
  if (node->prev) node->prev->next = node->next;
  else first = node->next;
  if (node->next) node->next->prev = node->prev;
  else last = node->prev;
  delete node;
  delete object;
}

// The positions stay with the places; the objects change places.
void DisplayList::Exchange(DisplayNode* a, DisplayNode* b) {
  int position = a->object->position;
  a->object->position = b->object->position;
  b->object->position = position;
  DrawObject* object = a->object;
  a->object = b->object;
  b->object = object;
}

void DisplayList::Raise(DrawObject* object) {
  DisplayNode* node = FindFromTop(object);
  if (node && node->next) Exchange(node, node->next);
}

void DisplayList::Lower(DrawObject* object) {
  DisplayNode* node = FindFromTop(object);
  if (node && node->prev) Exchange(node, node->prev);
}

void DisplayList::ToTop(DrawObject* object) {
  for (DisplayNode* node = FindFromTop(object); node && node->next; node = node->next)
    Exchange(node, node->next);
}

void DisplayList::ToBottom(DrawObject* object) {
  for (DisplayNode* node = FindFromTop(object); node && node->prev; node = node->prev)
    Exchange(node, node->prev);
}

void DisplayList::DrawAll(float zoom, int dx, int dy) {
  // Groups are never drawn as such: their members stand in the list.
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object->visible && node->object->GetType() != TYPE_GROUP)
      node->object->Draw(zoom, dx, dy);
}

void DisplayList::DrawShapes(int dx, int dy, float zoom) {
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object->visible && node->object->selection == 1)
      node->object->DrawShape(dx, dy, zoom);
}

void DisplayList::DrawHandles(float zoom) {
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object->visible && node->object->selection == 1)
      node->object->DrawHandles(zoom);
}

int DisplayList::Count() const {
  int n = 0;
  for (DisplayNode* node = first; node; node = node->next) ++n;
  return n;
}

void DisplayList::Renumber() {
  int position = 0;
  for (DisplayNode* node = first; node; node = node->next) node->object->position = ++position;
}

void DisplayList::SelectAll() {
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object->selection != -1) node->object->selection = 1;
}
