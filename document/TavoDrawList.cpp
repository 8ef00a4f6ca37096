// A layer: its objects in order, their reading, writing, drawing and selection marks.
#include "document/TavoDrawList.h"

#include <cstdio>

#include "document/GroupMembers.h"
#include "objects/WrittenOnce.h"
#include "document/WriteEach.h"
#include "objects/DrawObject.h"
#include "objects/WrittenElements.h"

namespace {

DrawObject* ObjectOf(const ListNode* node) { return static_cast<DrawObject*>(node->element); }

void Widen(DrawObject* object, int* x1, int* y1, int* x2, int* y2) {
  int bx1, by1, bx2, by2;
  object->GetBBox(&bx1, &by1, &bx2, &by2);
  if (bx1 < *x1) *x1 = bx1;
  if (by1 < *y1) *y1 = by1;
  if (bx2 > *x2) *x2 = bx2;
  if (by2 > *y2) *y2 = by2;
}

}  // namespace

TavoDrawList::TavoDrawList() {
  current = 0;
  counter = 0;
}

TavoDrawList::~TavoDrawList() {
  for (ListNode* node = head; node; node = node->next)
    if (DrawObject* object = ObjectOf(node))
      if (!gone_.count(object)) object->selection.Unwatch(this);
}

void TavoDrawList::Linked(ListNode* node) {
  DrawObject* object = ObjectOf(node);
  if (!object) return;
  if (!gone_.empty()) gone_.erase(object);  // a new object at a freed address
  object->selection.Watch(this);
  // An unmarked object is in neither set already: nothing to hash for the
  // plain creations that make up nearly every unit.
  if (object->selection != 0) MarkChanged(object, 0, object->selection);
}

void TavoDrawList::Unlinking(ListNode* node) {
  DrawObject* object = ObjectOf(node);
  if (!object || gone_.count(object) || object->selection.Unwatch(this) > 0) return;
  marked_.erase(object);
  selected_.erase(object);
}

void TavoDrawList::MarkChanged(DrawObject* object, int, int now) {
  if (now != 0) marked_.insert(object);
  else marked_.erase(object);
  if (now == 1) selected_.insert(object);
  else selected_.erase(object);
}

void TavoDrawList::OwnerGone(DrawObject* object) {
  marked_.erase(object);
  selected_.erase(object);
  gone_.insert(object);
}

std::vector<DrawObject*> TavoDrawList::MarkedObjects() const {
  return std::vector<DrawObject*>(marked_.begin(), marked_.end());
}

bool TavoDrawList::NodesOf(DrawObject* object, std::vector<ListNode*>& nodes) const {
  const size_t before = nodes.size();
  std::vector<ListIndex::Filed> filed;
  if (!IndexedNodes(object->number, filed)) return false;
  for (const ListIndex::Filed& entry : filed)
    if (entry.node->element == object) nodes.push_back(entry.node);
  return static_cast<int>(nodes.size() - before) == object->selection.NodesIn(this);
}

void TavoDrawList::Add(DrawObject* object) { Append(object); }

void TavoDrawList::Remove(DrawObject* object) {
  // An object held once is found through the index; otherwise the first
  // node holding it is the one to go.
  if (object && object->selection.NodesIn(this) == 1) {
    std::vector<ListNode*> nodes;
    if (NodesOf(object, nodes)) {
      Unlink(nodes.front());
      return;
    }
  }
  for (ListNode* node = head; node; node = node->next)
    if (node->element == object) {
      Unlink(node);
      return;
    }
}

void TavoDrawList::DeleteSelected() {
  if (selected_.empty()) return;
  std::vector<ListNode*> nodes;
  for (DrawObject* object : selected_)
    if (!NodesOf(object, nodes)) {
      DeleteSelectedByWalk();
      return;
    }
  // Hiding is the same whatever the order; a node goes once.
  for (ListNode* node : nodes) {
    ObjectOf(node)->Hide();
    Unlink(node);
  }
}

void TavoDrawList::DeleteSelectedByWalk() {
  ListNode* node = head;
  while (node) {
    DrawObject* object = ObjectOf(node);
    if (object && object->selection == 1) {
      object->Hide();
      node = Unlink(node);
    } else {
      node = node->next;
    }
  }
}

void TavoDrawList::DrawAll(float zoom, int dx, int dy) {
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (!object) continue;
    if (DrawObject* const* members = GroupMembers(object)) {
      for (; *members; ++members) (*members)->Draw(zoom, dx, dy);
    } else {
      object->Draw(zoom, dx, dy);
    }
  }
}

void TavoDrawList::DrawShapes(int dx, int dy, float zoom) {
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (object && object->selection == 1) object->DrawShape(dx, dy, zoom);
  }
}

DrawObject* TavoDrawList::ObjectAt(int x, int y) {
  // The last one added lies on top: search from the end.
  for (ListNode* node = Tail(); node; node = node->prev) {
    DrawObject* object = ObjectOf(node);
    if (object && object->selection != -1 && object->Contains(x, y)) return object;
  }
  return nullptr;
}

DrawObject* TavoDrawList::SelectAt(int x, int y) {
  DrawObject* object = ObjectAt(x, y);
  if (object) object->selection = 1;
  return object;
}

void TavoDrawList::DeselectAt(int x, int y) {
  DrawObject* object = ObjectAt(x, y);
  if (object) object->selection = 0;
}

int TavoDrawList::SelectedAt(int x, int y) {
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (object && object->selection == 1 && object->Contains(x, y)) return 1;
  }
  return 0;
}

int TavoDrawList::SelectIn(int x1, int y1, int x2, int y2, float zoom) {
  if (x2 < x1) { int t = x1; x1 = x2; x2 = t; }
  if (y2 < y1) { int t = y1; y1 = y2; y2 = t; }
  int selected = 0;
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (!object || object->selection == -1) continue;
    int bx1, by1, bx2, by2;
    object->GetBBox(&bx1, &by1, &bx2, &by2);
    if (bx1 >= x1 && by1 >= y1 && bx2 <= x2 && by2 <= y2) {
      object->selection = 1;
      ++selected;
      object->DrawHandles(zoom);
    }
  }
  return selected;
}

int TavoDrawList::DeselectAll() {
  int any = 0;
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (!object || object->selection == -1) continue;
    if (object->selection == 1) any = 1;
    object->selection = 0;
  }
  return any;
}

DrawObject** TavoDrawList::Selected() {
  DrawObject** array = new DrawObject*[Count() + 1];
  int n = 0;
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (object && object->selection == 1) array[n++] = object;
  }
  array[n] = nullptr;
  return array;
}

DrawObject** TavoDrawList::CopySelected() {
  DrawObject** array = new DrawObject*[Count() + 1];
  int n = 0;
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (!object || object->selection != 1) continue;
    // An object that is not copied (the telepointer) leaves no entry, so
    // the null at the end stays the only one.
    if (DrawObject* copy = static_cast<DrawObject*>(object->Clone())) array[n++] = copy;
  }
  array[n] = nullptr;
  return array;
}

int* TavoDrawList::SelectedPositions() {
  int count = Count();
  int* positions = new int[count + 1];
  int n = 0, place = 0;
  for (ListNode* node = head; node; node = node->next, ++place) {
    DrawObject* object = ObjectOf(node);
    if (object && object->selection == 1) positions[n++] = place;
  }
  while (n <= count) positions[n++] = -1;
  return positions;
}

void TavoDrawList::SelectionBounds(int* x1, int* y1, int* x2, int* y2) {
  if (!head) return;
  bool started = false;
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (!object || object->selection != 1) continue;
    if (!started) {
      object->GetBBox(x1, y1, x2, y2);
      started = true;
    } else {
      Widen(object, x1, y1, x2, y2);
    }
  }
  if (!started) *x1 = *y1 = *x2 = *y2 = 0;
}

int TavoDrawList::BoundsNotIn(const TavoList* other, int* x1, int* y1, int* x2, int* y2) {
  if (!other) return 0;
  int widened = 0;
  for (ListNode* node = head; node; node = node->next) {
    DrawObject* object = ObjectOf(node);
    if (!object || other->Find(object) != -1) continue;
    Widen(object, x1, y1, x2, y2);
    widened = 1;
  }
  return widened;
}

// A group that the receiver builds leaves its members in the layer as
// well; the group's element writes them, so the layer does not. Written
// as part of a page, the page has found what all of its groups hold, and
// an object that the layer holds twice, or that an earlier layer wrote, is
// written once. An object that a deletion hides is kept only for its undo
// and is not written.
void TavoDrawList::Write(FILE* out) {
  fprintf(out, "<LAYER orient=bottomleft>\n");
  WrittenOnce once;
  std::unordered_set<DrawObject*>& inGroups = once.InGroups();
  if (once.Outermost())
    ForEach([&inGroups](void* element) {
      DrawObject* object = static_cast<DrawObject*>(element);
      if (WritesLayerObject(object)) CollectWrittenMembers(object, &inGroups);
    });
  ForEach([out, &inGroups, &once](void* element) {
    DrawObject* object = static_cast<DrawObject*>(element);
    if (WritesLayerObject(object) && !inGroups.count(object) && once.Claim(object))
      object->Write(out);
  });
  fprintf(out, "</LAYER>\n");
}

void WriteLayers(const TavoList* layers, FILE* out) {
  if (layers->Count() == 0) {
    TavoDrawList().Write(out);
    return;
  }
  WriteEach<TavoDrawList>(layers, out);
}

void TavoDrawList::WritePostScript(FILE* out) { WritePostScriptEach<DrawObject>(this, out); }
