// The list every container stands on: links, the current position and numbering.
#include "document/TavoList.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "base/NodeSlabs.h"

TavoList::TavoList() : TavoObject(-1) {}

namespace {

// Every list's nodes, kept for reuse; never released, as lists may be
// destroyed at exit after any other static.
NodeSlabs& Nodes() {
  static NodeSlabs* const nodes = new NodeSlabs(sizeof(ListNode), true);
  return *nodes;
}

ListNode* NewNode(void* element) {
  void* block = Nodes().Take();
  if (!block) {
    fprintf(stderr, "operator new failed\n");
    return nullptr;
  }
  ListNode* node = new (block) ListNode;
  node->element = element;
  return node;
}

void ReleaseNode(ListNode* node) {
  // The node's stamp is cleared before its slot goes back to the shared pool.
  NodeSlabs::Stamp(node) = 0;
  Nodes().Give(node);
}

}  // namespace

uint64_t& NodeStamp(ListNode* node) { return NodeSlabs::Stamp(node); }
uint64_t NodeStamp(const ListNode* node) { return NodeSlabs::Stamp(node); }

// Only the nodes are released: Unlinking is not called and the elements are left as they are.
TavoList::~TavoList() {
  ListNode* node = head;
  while (node) {
    ListNode* next = node->next;
    ReleaseNode(node);
    node = next;
  }
}

// Positions already held do not move, so the cursor and shape_ stay valid here, unlike in Prepend,
// where every position shifts by one. When no node can be had, the element is not added and Linked
// is not called.
TavoList* TavoList::Append(void* element) {
  ListNode* node = NewNode(element);
  if (!node) return this;
  if (!tail_) {
    head = tail_ = node;
  } else {
    node->prev = tail_;
    tail_->next = node;
    tail_ = node;
  }
  ++count_;
  Linked(node);
  return this;
}

TavoList* TavoList::Prepend(void* element) {
  ListNode* node = NewNode(element);
  if (!node) return this;
  node->next = head;
  if (head) head->prev = node;
  else tail_ = node;
  head = node;
  ++count_;
  cursor_ = nullptr;
  ++shape_;
  Linked(node);
  return this;
}

TavoList* TavoList::Insert(void* element, int position) {
  // A position that is negative or at least Count appends, so Insert(e, Count()) adds at the end.
  if (!head || position < 0 || position >= count_) return Append(element);
  if (position == 0) return Prepend(element);
  ListNode* at = NodeAt(position);
  ListNode* node = NewNode(element);
  if (!node) return this;
  node->prev = at->prev;
  node->next = at;
  at->prev->next = node;
  at->prev = node;
  ++count_;
  ++shape_;
  // The new node is at position: inserting one after another stays O(1).
  cursor_ = node;
  cursorPosition_ = position;
  Linked(node);
  return this;
}

ListNode* TavoList::Unlink(ListNode* node) {
  // Unlinking runs while the node is still linked and its element readable, and the index forgets
  // it before its slot is reused. The cursor is dropped because the positions after it shift.
  Unlinking(node);
  if (index_) index_->Forget(node);
  ListNode* next = node->next;
  if (node->prev) node->prev->next = next;
  else head = next;
  if (next) next->prev = node->prev;
  else tail_ = node->prev;
  --count_;
  cursor_ = nullptr;
  ReleaseNode(node);
  return next;
}

// A stored null element also comes back as null, so null alone does not mean the position was
// missing.
void* TavoList::Delete(int position) {
  ListNode* node = NodeAt(position);
  if (!node) {
    fprintf(stderr, "TavoList::delete: pos doesn't exist!\n");
    return nullptr;
  }
  void* element = node->element;
  ListNode* prev = node->prev;
  Unlink(node);
  // Deleting while walking forwards or backwards stays O(1) per step.
  if (prev) {
    // Deleting 5 leaves the cursor on 4, so the old 6, now at 5, is one step away.
    cursor_ = prev;
    cursorPosition_ = position - 1;
  }
  return element;
}

// False only when there is no index; true even when it files no node under that number.
bool TavoList::IndexedNodes(int number, std::vector<ListIndex::Filed>& out) const {
  if (!index_) return false;
  index_->Nodes(*this, number, out);
  return true;
}

int TavoList::Find(const void* element) const {
  int position = 0;
  for (ListNode* node = head; node; node = node->next, ++position)
    if (node->element == element) return position;
  return -1;
}

// With Count 10 and position 7, the head is 7 away and the tail 2; a cursor on 6 is 1 away and
// wins.
ListNode* TavoList::NodeAt(int position) const {
  if (position < 0 || position >= count_) return nullptr;
  // Start from whichever known node is nearest: the head, the tail or the
  // node of the last look-up.
  ListNode* node = head;
  int at = 0;
  int best = position;
  if (count_ - 1 - position < best) {
    node = tail_;
    at = count_ - 1;
    best = count_ - 1 - position;
  }
  if (cursor_) {
    int distance = abs(position - cursorPosition_);
    if (distance < best) {
      node = cursor_;
      at = cursorPosition_;
    }
  }
  while (at < position) { node = node->next; ++at; }
  while (at > position) { node = node->prev; --at; }
  cursor_ = node;
  cursorPosition_ = position;
  return node;
}

void* TavoList::At(int position) const {
  ListNode* node = NodeAt(position);
  return node ? node->element : nullptr;
}

void TavoList::SetCurrent(int position) {
  // Count itself is accepted: current may sit one past the last element.
  if (position >= 0 && position <= count_) current = position;
}

void TavoList::AppendAll(const TavoList* other) {
  if (!other) return;
  // The count is taken first, so appending a list to itself copies it once; At(i) walks on from
  // the cursor, one step each.
  int n = other->Count();
  for (int i = 0; i < n; ++i) Append(other->At(i));
}

int TavoList::Swap(int a, int b) {
  if (a == b || a < 0 || b < 0 || count_ < 2) return 1;
  int lo = a < b ? a : b;
  int hi = a < b ? b : a;
  ListNode* low = NodeAt(lo);
  if (!low || !low->next) return 1;
  // Swap(0, 7) on three elements exchanges the first and last. Only the elements move; the nodes
  // stay. It returns 0 on a swap and 1 otherwise.
  ListNode* high = NodeAt(hi < count_ ? hi : count_ - 1);
  void* element = low->element;
  low->element = high->element;
  high->element = element;
  ++shape_;
  return 0;
}

int TavoList::MoveToFront(void* element) {
  int k = Find(element);
  // Not found, or already at the front, gives 1.
  if (k <= 0 || count_ < 2) return 1;
  // The nodes stay; the elements in front of k shift one place back.
  for (ListNode* node = NodeAt(k); node->prev; node = node->prev)
    node->element = node->prev->element;
  head->element = element;
  ++shape_;
  return 0;
}

int TavoList::MoveToBack(void* element) {
  int k = Find(element);
  // An element already last still gives 0.
  if (k < 0 || count_ < 2) return 1;
  for (ListNode* node = NodeAt(k); node->next; node = node->next)
    node->element = node->next->element;
  tail_->element = element;
  ++shape_;
  return 0;
}

void TavoList::RotateFirstToBack() {
  if (!head) return;
  Append(Delete(0));
}

void TavoList::RotateLastToFront() {
  if (!head) return;
  void* element = tail_->element;
  Delete(Find(element));
  Prepend(element);
}

void TavoList::Move(int from, int to) {
  // After the Delete the list is one shorter, so Move(1, 3) on four elements inserts at Count and
  // appends, which is the last place. A negative to also appends; a negative from finds nothing
  // and adds nothing.
  if (from >= count_ || to >= count_ || from == to) return;
  void* element = Delete(from);
  if (element) Insert(element, to);
}

void TavoList::InsertCopy(int from, int to) {
  // The same pointer is held a second time; no copy is made.
  void* element = At(from);
  if (element) Insert(element, to);
}
