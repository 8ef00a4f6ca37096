// One layer of a page or overlay page: its drawing objects in the order
// they were added. Taking an object out of a layer never destroys it.
#pragma once
#include "document/TavoList.h"

class DrawObject;

class TavoDrawList : public TavoList {
 public:
  TavoDrawList();

  int GetType() override { return TYPE_DRAW_LIST; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;

  DrawObject* Object(int position) const { return static_cast<DrawObject*>(At(position)); }
  void Add(DrawObject* object);
  // Unlinks the first node holding the object; the object is untouched.
  void Remove(DrawObject* object);
  // Unlinks and hides every selected object; they stay alive.
  void DeleteSelected();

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
};
