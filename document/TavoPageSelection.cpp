// The page's selection, copying and stacking operations for an interactive
// whiteboard; the receiver does not use them.
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "objects/DrawObject.h"

// Searches from the display list's last node back to its first, so where objects overlap, the one
// latest in the list is found. Invisible objects and objects whose selection is -1 are passed
// over.
DrawObject* TavoPage::ObjectAt(int x, int y) {
  for (DisplayNode* node = displayList->last; node; node = node->prev) {
    DrawObject* object = node->object;
    if (object->visible && object->selection != -1 && object->Contains(x, y)) return object;
  }
  return nullptr;
}

// Marks the object found at the point as selected (1). Returns null, and changes nothing, when no
// object is there.
DrawObject* TavoPage::SelectAt(int x, int y) {
  DrawObject* object = ObjectAt(x, y);
  if (object) object->selection = 1;
  return object;
}

// Visibility is not tested here, unlike in ObjectAt. An object with selection 1 can never also be
// -1. Returns 1 when any selected object contains the point.
int TavoPage::SelectedAt(int x, int y) {
  for (DisplayNode* node = displayList->last; node; node = node->prev)
    if (node->object->selection == 1 && node->object->Contains(x, y)) return 1;
  return 0;
}

// The count is the sum of what each selection layer's SelectIn reports.
int TavoPage::SelectIn(int x1, int y1, int x2, int y2, float zoom) {
  int selected = 0;
  for (TavoDrawList* layer : SelectionLayers(false))
    selected += layer->SelectIn(x1, y1, x2, y2, zoom);
  return selected;
}

void TavoPage::SelectAll() { displayList->SelectAll(); }

int TavoPage::DeselectAll() {
  int sum = 0;
  for (TavoDrawList* layer : SelectionLayers(false)) sum += layer->DeselectAll();
  return sum;
}

// Returns 1 only when the object was selected. An object at -1 is left at -1, so it stays
// unselectable. A null object returns 0.
int TavoPage::Deselect(DrawObject* object) {
  if (!object) return 0;
  int was = object->selection == 1;
  if (object->selection != -1) object->selection = 0;
  return was;
}

DrawObject** TavoPage::Selected() {
  // One slot more than the list holds, so the null terminator fits even when every object is
  // selected. The caller releases the array with delete[].
  DrawObject** array = new DrawObject*[displayList->Count() + 1];
  int n = 0;
  for (DisplayNode* node = displayList->first; node; node = node->next)
    if (node->object->selection == 1 && node->object->visible) array[n++] = node->object;
  array[n] = nullptr;
  return array;
}

DrawObject** TavoPage::CopySelected() {
  std::vector<TavoDrawList*> layers = SelectionLayers(false);
  // Starts at 1 for the terminator. Each layer's count is added, so every layer's copies fit.
  int room = 1;
  for (TavoDrawList* layer : layers) room += layer->Count();
  DrawObject** array = new DrawObject*[room];
  int n = 0;
  for (TavoDrawList* layer : layers) {
    DrawObject** copies = layer->CopySelected();
    // Each layer's array ends in null. Only its pointers are moved here before it is released.
    for (DrawObject** copy = copies; *copy; ++copy) array[n++] = *copy;
    delete[] copies;
  }
  array[n] = nullptr;
  return array;
}

int TavoPage::PrintableCount() {
  int n = 0;
  for (DisplayNode* node = displayList->first; node; node = node->next)
    if (node->object->visible && node->object->GetType() != TYPE_GROUP) ++n;
  return n;
}

// A null layer skips the layer removal. The object still leaves the display list.
void TavoPage::RemoveObject(TavoDrawList* layer, DrawObject* object) {
  if (layer) layer->Remove(object);
  displayList->Remove(object);
}

// Returns the address of the array's terminating null. For an empty array this is the array
// itself.
static DrawObject** LastOf(DrawObject** objects) {
  DrawObject** end = objects;
  while (*end) ++end;
  return end;
}

// A null array does nothing. Raise and ToBottom take the array last to first, while Lower and
// ToTop take it first to last.
void TavoPage::Raise(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = LastOf(objects); p != objects;) displayList->Raise(*--p);
}

void TavoPage::Lower(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = objects; *p; ++p) displayList->Lower(*p);
}

void TavoPage::ToTop(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = objects; *p; ++p) displayList->ToTop(*p);
}

void TavoPage::ToBottom(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = LastOf(objects); p != objects;) displayList->ToBottom(*--p);
}

void TavoPage::DrawHandles(float zoom) { displayList->DrawHandles(zoom); }

void TavoPage::DrawShapes(int dx, int dy, float zoom) { displayList->DrawShapes(dx, dy, zoom); }
