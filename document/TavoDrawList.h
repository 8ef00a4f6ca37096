// One layer of a page or overlay page: its drawing objects in the order
// they were added. Taking an object out of a layer never destroys it.
#pragma once
#include <unordered_set>
#include <vector>

#include "document/TavoList.h"
#include "objects/SelectionMark.h"

class DrawObject;

class TavoDrawList : public TavoList, public SelectionWatcher {
 public:
  TavoDrawList();
  ~TavoDrawList() override;

  int GetType() override { return TYPE_DRAW_LIST; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;

  DrawObject* Object(int position) const { return static_cast<DrawObject*>(At(position)); }
  void Add(DrawObject* object);
  // Unlinks the first node holding the object; the object is untouched.
  void Remove(DrawObject* object);
  // Unlinks and hides every selected object; they stay alive.
  void DeleteSelected();
  // The layer's objects whose selection is not 0, in no order; a layer
  // keeps them so that unmarking and deleting cost what is marked.
  std::vector<DrawObject*> MarkedObjects() const;
  int SelectedCount() const { return static_cast<int>(selected_.size()); }
  void MarkChanged(DrawObject* object, int was, int now) override;
  void OwnerGone(DrawObject* object) override;

  void DrawAll(float zoom, int dx, int dy);
  void DrawShapes(int dx, int dy, float zoom);
  DrawObject* ObjectAt(int x, int y);
  DrawObject* SelectAt(int x, int y);
  void DeselectAt(int x, int y);
  int SelectedAt(int x, int y);
  int SelectIn(int x1, int y1, int x2, int y2, float zoom);
  int DeselectAll();
  // New null-terminated arrays (Count + 1 entries) that the caller deletes.
  DrawObject** Selected();
  DrawObject** CopySelected();
  // Count + 1 entries: the places of the selected objects, then -1s.
  int* SelectedPositions();
  void SelectionBounds(int* x1, int* y1, int* x2, int* y2);
  int BoundsNotIn(const TavoList* other, int* x1, int* y1, int* x2, int* y2);

 protected:
  void Linked(ListNode* node) override;
  void Unlinking(ListNode* node) override;

 private:
  // The nodes holding object, through the index; false unless that gives
  // every one of them.
  bool NodesOf(DrawObject* object, std::vector<ListNode*>& nodes) const;
  void DeleteSelectedByWalk();

  std::unordered_set<DrawObject*> marked_;    // selection != 0
  std::unordered_set<DrawObject*> selected_;  // selection == 1
  // Destroyed while still held: their nodes are never to be looked into.
  std::unordered_set<DrawObject*> gone_;
};

// The layers of a page or an overlay page, each a TavoDrawList. One without
// any is written with one empty layer, which is what such an element reads
// back as.
void WriteLayers(const TavoList* layers, FILE* out);
