#include "document/DisplayList.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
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
  if (collecting_) {
    // The positions that inserting one by one gives: an unplaced object
    // goes on top, a placed one leaves the highest position on top.
    if (object->position <= 0) {
      object->position = ++lastPosition;
      topPosition_ = lastPosition;
    } else {
      topPosition_ = std::max(topPosition_, object->position);
      lastPosition = topPosition_;
    }
    collected_.push_back(object);
    return;
  }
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

bool DisplayList::Ascending() const {
  for (DisplayNode* node = first; node && node->next; node = node->next)
    if (node->object->position > node->next->object->position) return false;
  return !last || lastPosition >= last->object->position;
}

void DisplayList::BeginInserts() {
  if (collecting_ || !Ascending()) return;
  collecting_ = true;
  topPosition_ = last ? last->object->position : 0;
}

void DisplayList::EndInserts() {
  if (!collecting_) return;
  collecting_ = false;
  // One by one, each object goes above every node whose position is not
  // greater: a stable merge by position, the earlier inserted below.
  std::stable_sort(collected_.begin(), collected_.end(),
                   [](const DrawObject* a, const DrawObject* b) { return a->position < b->position; });
  DisplayNode* below = nullptr;  // the last node placed
  DisplayNode* old = first;
  auto link = [&](DisplayNode* node) {
    node->prev = below;
    node->next = nullptr;
    if (below) below->next = node;
    else first = node;
    below = node;
  };
  std::vector<DisplayNode*> added;  // told to the watcher once all are in place
  if (watcher) added.reserve(collected_.size());
  for (DrawObject* object : collected_) {
    while (old && old->object->position <= object->position) {
      DisplayNode* next = old->next;
      link(old);
      old = next;
    }
    link(new DisplayNode(object));
    if (watcher) added.push_back(below);
  }
  while (old) {
    DisplayNode* next = old->next;
    link(old);
    old = next;
  }
  last = below;
  collected_.clear();
  collected_.shrink_to_fit();
  for (DisplayNode* node : added) watcher->Linked(node);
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
  // A member that two nested groups share stands in the list once.
  std::unordered_set<DrawObject*> seen{group};
  while (!stack.empty()) {
    DrawObject* member = *stack.back().members;
    if (!member) {
      DrawObject* done = stack.back().group;
      stack.pop_back();
      if (!stack.empty()) Insert(done);
      continue;
    }
    ++stack.back().members;
    if (!seen.insert(member).second) continue;
    if (DrawObject* const* inner = GroupMembers(member)) stack.push_back({member, inner});
    else Insert(member);
  }
}

void DisplayList::InsertOnTop(DrawObject* object) {
  std::vector<DrawObject*> parts;
  ForEachPart(object, [&parts](DrawObject* part) {
    parts.push_back(part);
    return true;
  });
  std::stable_sort(parts.begin(), parts.end(), [](const DrawObject* a, const DrawObject* b) {
    return a->position < b->position;
  });
  for (DrawObject* part : parts) {
    part->position = 0;
    Insert(part);
  }
}

void DisplayList::InsertOverlays(TavoOverlayList* overlays) {
  if (!overlays) return;
  for (ListNode* page = overlays->Head(); page; page = page->next)
    InsertOverlay(static_cast<TavoOverlay*>(page->element));
}

void DisplayList::InsertOverlay(TavoOverlay* overlay) {
  TavoDrawList* layer = overlay ? overlay->Layer(0) : nullptr;
  if (!layer) return;
  for (ListNode* node = layer->Head(); node; node = node->next) {
    DrawObject* object = static_cast<DrawObject*>(node->element);
    if (!object) continue;
    InsertMembers(object);
    Insert(object);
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
  Unlink(node);
  delete object;
}

void DisplayList::Unlink(DisplayNode* node) {
  if (watcher) watcher->Unlinking(node);
  if (node->prev) node->prev->next = node->next;
  else first = node->next;
  if (node->next) node->next->prev = node->prev;
  else last = node->prev;
  delete node;
}

void DisplayList::Discard(const std::vector<DrawObject*>& objects) {
  std::unordered_set<DrawObject*> doomed(objects.begin(), objects.end());
  for (DisplayNode* node = last; node && !doomed.empty();) {
    DisplayNode* below = node->prev;
    DrawObject* object = node->object;
    if (doomed.erase(object)) {
      Unlink(node);
      delete object;
    }
    node = below;
  }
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
  if (GroupMembers(object)) {
    MoveGroup(object, true);
    return;
  }
  for (DisplayNode* node = FindFromTop(object); node && node->next; node = node->next)
    Exchange(node, node->next);
}

void DisplayList::ToBottom(DrawObject* object) {
  if (GroupMembers(object)) {
    MoveGroup(object, false);
    return;
  }
  for (DisplayNode* node = FindFromTop(object); node && node->prev; node = node->prev)
    Exchange(node, node->prev);
}

// What a group draws is its members: they go, with the group, to the top or
// the bottom in the order they stood in, as if each were moved there in
// turn; the positions stay with the places.
void DisplayList::MoveGroup(DrawObject* group, bool toTop) {
  std::unordered_set<DrawObject*> moving{group};
  CollectMembersUnder(group, &moving);
  std::vector<DrawObject*> staying, moved;
  std::vector<int> positions;
  for (DisplayNode* node = first; node; node = node->next) {
    positions.push_back(node->object->position);
    (moving.count(node->object) ? moved : staying).push_back(node->object);
  }
  if (moved.empty()) return;
  std::vector<DrawObject*>& lower = toTop ? staying : moved;
  std::vector<DrawObject*>& upper = toTop ? moved : staying;
  lower.insert(lower.end(), upper.begin(), upper.end());
  size_t i = 0;
  for (DisplayNode* node = first; node; node = node->next, ++i) {
    node->object = lower[i];
    node->object->position = positions[i];
  }
}

void DisplayList::DrawAll(float zoom, int dx, int dy, void (*ready)(DrawObject*)) {
  // Groups are never drawn as such: their members stand in the list.
  for (DisplayNode* node = first; node; node = node->next) {
    if (ready) ready(node->object);
    if (node->object->visible && node->object->GetType() != TYPE_GROUP)
      node->object->Draw(zoom, dx, dy);
  }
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
