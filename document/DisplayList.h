// The stacking order of a page: every object drawn on it, bottom first,
// ordered by each object's position (0 = not placed yet). Raising and
// lowering exchange positions between neighbours, so positions stay with
// places in the stack while the objects move. A move to the top or the
// bottom passes every object between, each of which takes the position of
// the place it moves into: the list keeps the positions of its places and
// gives the objects keys in the same order instead, which the objects'
// positions settle from when anyone reads one (see StackPosition).
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

class DrawObject;
class TavoOverlay;
class TavoOverlayList;

struct DisplayNode {
  explicit DisplayNode(DrawObject* object) : object(object) {}
  // Carved from slabs kept for reuse: a heap block each would cost a third
  // more than the node.
  static void* operator new(size_t size);
  static void operator delete(void* node);
  DrawObject* object;
  DisplayNode* prev = nullptr;  // below
  DisplayNode* next = nullptr;  // above
};

// Told of every node as it is linked into the list and before it is
// unlinked, so that what it knows of the list stays true.
class DisplayWatcher {
 public:
  virtual ~DisplayWatcher() = default;
  virtual void Linked(DisplayNode* node) = 0;
  virtual void Unlinking(DisplayNode* node) = 0;
  // The node that holds the object, if known without a walk: null when
  // the object may stand twice or is not known.
  virtual DisplayNode* NodeOf(DrawObject*) { return nullptr; }
  // Nodes changed places (a raise, a lower, a move to an end).
  virtual void Reordered() {}
};

class DisplayList {
 public:
  DisplayList() = default;
  ~DisplayList();  // releases the nodes, never the objects
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;

  void Insert(DrawObject* object);
  // Between these two, Insert only gives each object its position and
  // collects it; the end puts all of them in place at once, in the order
  // that inserting them one by one gives, in n log n time whatever the
  // order of their positions. Only when the list stands in ascending order
  // at the start; otherwise every insert is done at once as usual.
  void BeginInserts();
  void EndInserts();
  // The objects of layer 0 of every overlay page, each group's members
  // before the group.
  void InsertOverlays(TavoOverlayList* overlays);
  // The same for one overlay page.
  void InsertOverlay(TavoOverlay* overlay);
  // Inserts the members of a group, depth first, each nested group after
  // its own members; the group itself is not inserted.
  void InsertMembers(DrawObject* group);
  // A new object and everything under it go on top, in the order of the
  // positions they bring (a copy brings its original's).
  void InsertOnTop(DrawObject* object);
  // Unlinks the lowest node holding the object and destroys the object.
  void Remove(DrawObject* object);
  // Unlinks the node of each object and destroys the object; an object
  // that the list does not hold is left alone. The walk starts at the top,
  // where new objects stand, and ends when all are found.
  void Discard(const std::vector<DrawObject*>& objects);
  void Raise(DrawObject* object);
  void Lower(DrawObject* object);
  // A group goes to the top or the bottom with every object under it,
  // which keep their order among themselves.
  void ToTop(DrawObject* object);
  void ToBottom(DrawObject* object);
  // `ready`, when given, is called for every object just before it would
  // be drawn, drawn or not: a zoom measures each object as it is drawn.
  void DrawAll(float zoom, int dx, int dy, void (*ready)(DrawObject*) = nullptr);
  void DrawShapes(int dx, int dy, float zoom);
  void DrawHandles(float zoom);
  int Count() const;
  void Renumber();
  void SelectAll();
  // Gives every object its position in place of its key.
  void Settle();
  // Settles the list that holds keys, unless it is this one: a key orders
  // the objects of its own list only.
  void SettleOthers() const;

  DisplayNode* first = nullptr;  // bottom
  DisplayNode* last = nullptr;   // top
  int lastPosition = 0;
  std::unique_ptr<DisplayWatcher> watcher;  // may be null

 private:
  DisplayNode* FindFromTop(DrawObject* object) const;
  DisplayNode* Find(DrawObject* object) const;
  // Keys in place of positions, and a key free beyond the top or below
  // the bottom; false when the positions must be moved at once (they do
  // not ascend strictly, or inserts are being collected).
  bool Keyed(bool toTop);
  bool Unsettle();
  // Forgets the places and stops holding keys, without settling.
  void DropKeys();
  static void SettleAny(const DrawObject* dying);
  void Detach(DisplayNode* node);
  void LinkAbove(DisplayNode* node, DisplayNode* below);  // below null: at the bottom
  // Takes the node out (the watcher told first) and frees it.
  void Unlink(DisplayNode* node);
  // Deletes an object that the list no longer holds.
  void Destroy(DrawObject* object);
  bool Ascending() const;
  void MoveGroup(DrawObject* group, bool toTop);
  void MoveToEnd(DrawObject* object, bool toTop);

  bool collecting_ = false;
  int topPosition_ = 0;  // the top's position while collecting
  std::vector<DrawObject*> collected_;
  // While keys stand in for positions: the position of each place, bottom
  // first. One list at a time holds keys.
  bool unsettled_ = false;
  std::vector<int> places_;
  DrawObject* leaving_ = nullptr;  // unlinked and being destroyed
  static DisplayList* unsettledList_;
  // Neighbours change places; their positions stay with the places.
  void Exchange(DisplayNode* below, DisplayNode* above);
};
