// A page's stacking order: insertion by position, raising, lowering and drawing in order.
#include "document/DisplayList.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <vector>

#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "objects/DrawObject.h"

namespace {
// Keys start far from both ends of int, so that many moves to either end
// find one free; a key is never below 1, which an unplaced object has.
constexpr int kFirstKey = 1 << 30;
}  // namespace

DisplayList* DisplayList::unsettledList_ = nullptr;

DisplayList::~DisplayList() {
  // The objects outlive the list: they keep their positions.
  Settle();
  DisplayNode* node = first;
  while (node) {
    DisplayNode* next = node->next;
    delete node;
    node = next;
  }
}

void DisplayList::Insert(DrawObject* object) {
  if (!object) return;
  SettleOthers();
  if (collecting_) {
    // The positions that inserting one by one gives: an unplaced object
    // goes on top, a placed one leaves the highest position on top.
    if (object->position <= 0) {
      object->position = ++lastPosition;
      topPosition_ = lastPosition;
    } else {
      topPosition_ = std::max(topPosition_, static_cast<int>(object->position));
      lastPosition = topPosition_;
    }
    collected_.push_back(object);
    return;
  }
  // Keys are never below 1, so an object that reads as unplaced is not
  // one of this list's. Keyed only while its place goes above every
  // position: the settled positions still ascend then.
  if (unsettled_ && object->position.Key() <= 0 && last->object->position.Key() < INT_MAX &&
      lastPosition >= places_.back()) {
    // Its place gets the next position, the object the next key.
    places_.push_back(++lastPosition);
    object->position.SetKey(last->object->position.Key() + 1);
    DisplayNode* node = new DisplayNode(object);
    LinkAbove(node, last);
    if (watcher) watcher->Linked(node);
    return;
  }
  Settle();
  DisplayNode* node = new DisplayNode(object);
  if (object->position <= 0) {
    // Unplaced: on top with the next position.
    object->position = ++lastPosition;
    LinkAbove(node, last);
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
  topPosition_ = last ? static_cast<int>(last->object->position) : 0;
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

DisplayNode* DisplayList::Find(DrawObject* object) const {
  DisplayNode* node = watcher ? watcher->NodeOf(object) : nullptr;
  return node ? node : FindFromTop(object);
}

void DisplayList::Remove(DrawObject* object) {
  SettleOthers();
  DisplayNode* node = first;
  size_t place = 0;
  for (; node && node->object != object; node = node->next) ++place;
  if (!node) return;
  if (unsettled_) places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(place));
  Unlink(node);
  Destroy(object);
}

void DisplayList::Destroy(DrawObject* object) {
  leaving_ = object;
  delete object;
  leaving_ = nullptr;
}

void DisplayList::Unlink(DisplayNode* node) {
  if (watcher) watcher->Unlinking(node);
  Detach(node);
  delete node;
  if (!first) Settle();
}

void DisplayList::Discard(const std::vector<DrawObject*>& objects) {
  SettleOthers();
  std::unordered_set<DrawObject*> doomed(objects.begin(), objects.end());
  // Places counted from the top; erased from the highest down, so the
  // places below keep their index.
  size_t place = places_.size();
  for (DisplayNode* node = last; node && !doomed.empty();) {
    DisplayNode* below = node->prev;
    DrawObject* object = node->object;
    if (unsettled_) --place;
    if (doomed.erase(object)) {
      if (unsettled_) places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(place));
      Unlink(node);
      Destroy(object);
    }
    node = below;
  }
}

void DisplayList::Detach(DisplayNode* node) {
  if (node->prev) node->prev->next = node->next;
  else first = node->next;
  if (node->next) node->next->prev = node->prev;
  else last = node->prev;
}

void DisplayList::LinkAbove(DisplayNode* node, DisplayNode* below) {
  DisplayNode* above = below ? below->next : first;
  node->prev = below;
  node->next = above;
  if (below) below->next = node;
  else first = node;
  if (above) above->prev = node;
  else last = node;
}

// The nodes stay with their objects (the index knows an object by its
// node); keys and positions alike stay with the places.
void DisplayList::Exchange(DisplayNode* below, DisplayNode* above) {
  const int key = below->object->position.Key();
  below->object->position.SetKey(above->object->position.Key());
  above->object->position.SetKey(key);
  Detach(above);
  LinkAbove(above, below->prev);
  if (watcher) watcher->Reordered();
}

void DisplayList::Raise(DrawObject* object) {
  SettleOthers();
  DisplayNode* node = Find(object);
  if (node && node->next) Exchange(node, node->next);
}

void DisplayList::Lower(DrawObject* object) {
  SettleOthers();
  DisplayNode* node = Find(object);
  if (node && node->prev) Exchange(node->prev, node);
}

void DisplayList::ToTop(DrawObject* object) { MoveToEnd(object, true); }

void DisplayList::ToBottom(DrawObject* object) { MoveToEnd(object, false); }

void DisplayList::MoveToEnd(DrawObject* object, bool toTop) {
  if (GroupMembers(object)) {
    MoveGroup(object, toTop);
    return;
  }
  SettleOthers();
  auto beyond = [toTop](DisplayNode* node) { return toTop ? node->next : node->prev; };
  DisplayNode* node = Find(object);
  if (!node || !beyond(node)) return;
  if (Keyed(toTop)) {
    // Every place keeps its position: only the object's key changes.
    object->position.SetKey(toTop ? last->object->position.Key() + 1
                                  : first->object->position.Key() - 1);
  } else {
    // Each object passed takes the position of the place it moves into,
    // the object the end's.
    for (DisplayNode* passed = beyond(node); passed; passed = beyond(passed)) {
      if (passed->object == object) continue;
      const int key = object->position.Key();
      object->position.SetKey(passed->object->position.Key());
      passed->object->position.SetKey(key);
    }
  }
  Detach(node);
  LinkAbove(node, toTop ? last : nullptr);
  if (watcher) watcher->Reordered();
}

bool DisplayList::Keyed(bool toTop) {
  if (unsettled_ && !(toTop ? last->object->position.Key() < INT_MAX
                            : first->object->position.Key() > 1))
    Settle();
  return Unsettle();
}

bool DisplayList::Unsettle() {
  if (unsettled_) return true;
  if (collecting_ || !first) return false;
  SettleOthers();
  // Positions that ascend strictly, lastPosition not below the top's:
  // what the list settles to then ascends strictly too, as the index
  // expects, and no object stands twice. Each object takes its key as its
  // position is read, in one walk of a page too large for the caches; on
  // a refusal the positions read so far are given back.
  std::vector<int> places;
  int key = kFirstKey;
  auto refuse = [this, &places] {
    size_t place = 0;
    for (DisplayNode* node = first; node && place < places.size(); node = node->next)
      node->object->position.SetKey(places[place++]);
    return false;
  };
  for (DisplayNode* node = first; node; node = node->next) {
    const int position = node->object->position.Key();
    if (!places.empty() && position <= places.back()) return refuse();
    if (places.size() >= static_cast<size_t>(INT_MAX - kFirstKey)) return refuse();
    places.push_back(position);
    node->object->position.SetKey(key++);
  }
  if (lastPosition < places.back()) return refuse();
  places_ = std::move(places);
  unsettled_ = true;
  unsettledList_ = this;
  StackPosition::unsettled = &DisplayList::SettleAny;
  return true;
}

void DisplayList::Settle() {
  if (!unsettled_) return;
  size_t place = 0;
  for (DisplayNode* node = first; node && place < places_.size(); node = node->next)
    node->object->position.SetKey(places_[place++]);
  DropKeys();
}

void DisplayList::DropKeys() {
  if (!unsettled_) return;
  unsettled_ = false;
  unsettledList_ = nullptr;
  StackPosition::unsettled = nullptr;
  places_.clear();
  places_.shrink_to_fit();
}

void DisplayList::SettleOthers() const {
  if (unsettledList_ && unsettledList_ != this) unsettledList_->Settle();
}

// An object that the list let go of needs nothing settled; any other may
// be one of its objects.
void DisplayList::SettleAny(const DrawObject* dying) {
  if (unsettledList_ && (!dying || dying != unsettledList_->leaving_)) unsettledList_->Settle();
}

// What a group draws is its members: they go, with the group, to the top or
// the bottom in the order they stood in, as if each were moved there in
// turn; the positions stay with the places.
void DisplayList::MoveGroup(DrawObject* group, bool toTop) {
  SettleOthers();
  Settle();
  std::unordered_set<DrawObject*> moving{group};
  CollectMembersUnder(group, &moving);
  std::vector<DisplayNode*> staying, moved;
  std::vector<int> positions;
  for (DisplayNode* node = first; node; node = node->next) {
    positions.push_back(node->object->position.Key());
    (moving.count(node->object) ? moved : staying).push_back(node);
  }
  if (moved.empty()) return;
  std::vector<DisplayNode*>& lower = toTop ? staying : moved;
  std::vector<DisplayNode*>& upper = toTop ? moved : staying;
  lower.insert(lower.end(), upper.begin(), upper.end());
  first = last = nullptr;
  for (size_t i = 0; i < lower.size(); ++i) {
    LinkAbove(lower[i], last);
    lower[i]->object->position.SetKey(positions[i]);
  }
  if (watcher) watcher->Reordered();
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
  SettleOthers();
  // Every position is new: the places' old ones are not needed.
  DropKeys();
  int position = 0;
  for (DisplayNode* node = first; node; node = node->next)
    node->object->position.SetKey(++position);
}

void DisplayList::SelectAll() {
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object->selection != -1) node->object->selection = 1;
}
