// The base of every document container: a doubly linked list of untyped
// element pointers with a current position and a numbering counter. The list
// never copies, creates or destroys what it holds.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "document/ListIndex.h"
#include "objects/TavoObject.h"

// A node comes from stamped slabs: its stamp (NodeStamp) is given by the
// list's index when it files the node and cleared when the node is
// released. The stamp stands outside the node, so an entry of the index
// that outlives its node checks the stamp without reading released memory.
struct ListNode {
  void* element = nullptr;
  ListNode* next = nullptr;
  ListNode* prev = nullptr;
};

uint64_t& NodeStamp(ListNode* node);
uint64_t NodeStamp(const ListNode* node);

class TavoList : public TavoObject {
 public:
  TavoList();
  // Releases the nodes only; the elements belong to whoever put them in.
  ~TavoList() override;
  TavoList(const TavoList&) = delete;
  TavoList& operator=(const TavoList&) = delete;

  // Containers are not copied, write nothing and encode nothing unless a
  // container says otherwise.
  TavoObject* Clone() override { return nullptr; }
  void Write(FILE*) override {}
  void WritePostScript(FILE*) override {}
  MessageRecord* Encode(int, int*) override { return nullptr; }

  TavoList* Append(void* element);
  TavoList* Prepend(void* element);
  // In front of the node at position; a position that is negative or at or
  // past Count appends.
  TavoList* Insert(void* element, int position);
  // Unlinks the node at position and returns its element; null and a
  // message when there is no such node.
  void* Delete(int position);
  int Find(const void* element) const;  // first node holding that pointer, or -1
  void* At(int position) const;         // null outside 0 .. Count - 1
  int Count() const { return count_; }
  int Current() const { return current; }
  // Accepts 0 .. Count (one past the last element included).
  virtual void SetCurrent(int position);

  // Calls function(element) for every non-null element, first to last.
  template <class Function>
  void ForEach(Function function) const {
    for (ListNode* node = head; node; node = node->next)
      if (node->element) function(node->element);
  }
  void AppendAll(const TavoList* other);
  int Swap(int a, int b);           // 0 done, 1 refused
  int MoveToFront(void* element);   // 0 done, 1 refused
  int MoveToBack(void* element);    // 0 done, 1 refused
  void RotateFirstToBack();
  void RotateLastToFront();
  void Move(int from, int to);
  void InsertCopy(int from, int to);

  // For walking the nodes in order; the links are the list's own.
  ListNode* Head() const { return head; }
  ListNode* Tail() const { return tail_; }

  // Moves whenever nodes are put anywhere but at the end, or elements
  // change places; appending and unlinking leave it.
  uint64_t Shape() const { return shape_; }
  // The list's index by number, made on first use with these functions;
  // a list has one index.
  ListIndex& NumberIndex(ListIndex::Keys keys, ListIndex::Match match) const {
    if (!index_) index_.reset(new ListIndex(keys, match));
    return *index_;
  }
  // The nodes filed under number in the index, in list order, appended to
  // out; false when the list has no index yet.
  bool IndexedNodes(int number, std::vector<ListIndex::Filed>& out) const;

  int current = 0;  // set by each container's constructor
  int counter = 0;  // the owner's next number; the list never touches it

 protected:
  ListNode* NodeAt(int position) const;
  // Unlinks and releases a node of this list; returns the node after it.
  ListNode* Unlink(ListNode* node);
  // Told of every node put in and, before it goes, every node taken out;
  // the destructor tells nothing.
  virtual void Linked(ListNode*) {}
  virtual void Unlinking(ListNode*) {}

  ListNode* head = nullptr;

 private:
  // Appending and walking in order must cost O(1) per step on lists of
  // 100,000 objects: the list keeps its last node, its length and the node
  // it last looked up.
  ListNode* tail_ = nullptr;
  int count_ = 0;
  mutable ListNode* cursor_ = nullptr;
  mutable int cursorPosition_ = 0;
  uint64_t shape_ = 0;
  mutable std::unique_ptr<ListIndex> index_;
};
