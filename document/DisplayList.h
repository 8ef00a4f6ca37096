// The stacking order of a page: every object drawn on it, bottom first,
// ordered by each object's position (0 = not placed yet). Raising and
// lowering exchange positions between neighbours, so positions stay with
// places in the stack while the objects move.
#pragma once
#include <memory>

class DrawObject;
class TavoOverlayList;

struct DisplayNode {
  explicit DisplayNode(DrawObject* object) : object(object) {}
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
};

class DisplayList {
 public:
  DisplayList() = default;
  ~DisplayList();  // releases the nodes, never the objects
  DisplayList(const DisplayList&) = delete;
  DisplayList& operator=(const DisplayList&) = delete;

  void Insert(DrawObject* object);
  // The objects of layer 0 of every overlay page, each group's members
  // before the group.
  void InsertOverlays(TavoOverlayList* overlays);
  // Inserts the members of a group, depth first, each nested group after
  // its own members; the group itself is not inserted.
  void InsertMembers(DrawObject* group);
  // Unlinks the lowest node holding the object and destroys the object.
  void Remove(DrawObject* object);
  void Raise(DrawObject* object);
  void Lower(DrawObject* object);
  void ToTop(DrawObject* object);
  void ToBottom(DrawObject* object);
  void DrawAll(float zoom, int dx, int dy);
  void DrawShapes(int dx, int dy, float zoom);
  void DrawHandles(float zoom);
  int Count() const;
  void Renumber();
  void SelectAll();

  DisplayNode* first = nullptr;  // bottom
  DisplayNode* last = nullptr;   // top
  int lastPosition = 0;
  std::unique_ptr<DisplayWatcher> watcher;  // may be null

 private:
  DisplayNode* FindFromTop(DrawObject* object) const;
  static void Exchange(DisplayNode* a, DisplayNode* b);
};
