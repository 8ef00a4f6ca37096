#include "document/TavoOverlay.h"

#include <cstdlib>
#include <cstring>

#include "document/FileRecord.h"
#include "document/TagFile.h"
#include "objects/DrawObject.h"

TavoOverlay::TavoOverlay(unsigned char resistant) : resistant(resistant) {
  counter = 0;
  marked = 0;
  Append(new TavoDrawList);
  SetCurrent(0);
}

TavoOverlay::TavoOverlay(TagNode* element, const char* directory, unsigned char resistant)
    : resistant(resistant) {
  counter = 0;
  marked = 0;
  ReadFrom(element, directory);
  SetCurrent(0);
}

// An unreadable file gives an overlay page without layers.
TavoOverlay::TavoOverlay(const char* fileName, unsigned char resistant)
    : file(strdup(fileName ? fileName : "")), resistant(resistant) {
  counter = 0;
  marked = 0;
  ReadTagFile(file, [this](TagNode* root, const char* directory) { ReadFrom(root, directory); });
  SetCurrent(0);
}

TavoOverlay::~TavoOverlay() { free(file); }

MessageRecord* TavoOverlay::Encode(int number, int* length) {
  return EncodeFileRecord(KIND_PAGES, number, file, 7, length);
}

void TavoOverlay::SetShown(bool shown) {
  TavoDrawList* layer = Layer(0);
  if (!layer) return;
  layer->ForEach([shown](void* element) {
    DrawObject* object = static_cast<DrawObject*>(element);
    if (shown) object->Show();
    else object->Hide();
  });
}

void TavoOverlay::DrawShapes(int dx, int dy, float zoom) {
  if (TavoDrawList* layer = Layer(0)) layer->DrawShapes(dx, dy, zoom);
}

DrawObject* TavoOverlay::ObjectAt(int x, int y) {
  TavoDrawList* layer = CurrentLayer();
  return layer ? layer->ObjectAt(x, y) : nullptr;
}

int TavoOverlay::SelectedAt(int x, int y) {
  TavoDrawList* layer = CurrentLayer();
  return layer ? layer->SelectedAt(x, y) : 0;
}

int TavoOverlay::SelectIn(int x1, int y1, int x2, int y2, float zoom) {
  TavoDrawList* layer = CurrentLayer();
  return layer ? layer->SelectIn(x1, y1, x2, y2, zoom) : 0;
}

void TavoOverlay::DeleteSelected() {
  if (TavoDrawList* layer = CurrentLayer()) layer->DeleteSelected();
}

DrawObject** TavoOverlay::CopySelected() {
  TavoDrawList* layer = CurrentLayer();
  if (layer) return layer->CopySelected();
  DrawObject** none = new DrawObject*[1];
  none[0] = nullptr;
  return none;
}

DrawObject* TavoOverlay::SelectAt(int x, int y) {
  TavoDrawList* layer = Layer(0);
  return layer ? layer->SelectAt(x, y) : nullptr;
}

TavoDrawList* TavoOverlay::LayerOf(DrawObject* object) {
  TavoDrawList* layer = CurrentLayer();
  return layer && layer->Find(object) != -1 ? layer : nullptr;
}

void TavoOverlay::RemoveObject(TavoDrawList* layer, DrawObject* object) {
  if (layer) layer->Remove(object);
}

TavoOverlayList::TavoOverlayList() {
  current = 0;
  counter = 0;
  marked = 0;
}

TavoOverlayList::~TavoOverlayList() {
  for (ListNode* node = head; node; node = node->next) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
    if (!overlay || !overlay->Head()) continue;
    // Out of the overlay first, so that it never holds a destroyed layer.
    delete static_cast<TavoDrawList*>(overlay->Delete(0));
  }
}

void TavoOverlayList::SetCurrent(int position) {
  int count = Count();
  if (position >= 0 && position < count) current = position;
  else if (position >= count) current = count - 1;
  if (current < 0) current = 0;
  UnmarkAll();
  if (TavoOverlay* overlay = Overlay(current)) overlay->marked = 1;
}

void TavoOverlayList::UnmarkAll() {
  ForEach([](void* element) { static_cast<TavoOverlay*>(element)->marked = 0; });
}
