#include "document/TavoPage.h"

#include <cstdlib>
#include <cstring>

#include "document/FileRecord.h"
#include "document/TagFile.h"
#include "document/TavoOverlay.h"
#include "document/Template.h"
#include "objects/DrawObject.h"

TavoPage::TavoPage() : TavoPage("Page", 7) {}

TavoPage::TavoPage(const char* pageName, int background) : name(strdup(pageName ? pageName : "")),
                                                           backg(background) {
  counter = 0;
  marked = 0;
  Append(new TavoDrawList);
  SetCurrent(0);
}

TavoPage::TavoPage(TagNode* element, TemplateList* templates, const char* directory)
    : name(strdup("Page")) {
  counter = 0;
  marked = 0;
  ReadFrom(element, templates, directory);
  SetCurrent(0);
}

// An unreadable file leaves a page without layers.
TavoPage::TavoPage(const char* fileName)
    : file(strdup(fileName ? fileName : "")), name(strdup("Page")) {
  counter = 0;
  marked = 0;
  ReadTagFile(file, [this](TagNode* root, const char* directory) {
    ReadFrom(root, nullptr, directory);
  });
  SetCurrent(0);
}

TavoPage::~TavoPage() {
  free(file);
  free(name);
  delete displayList;
}

MessageRecord* TavoPage::Encode(int number, int* length) {
  return EncodeFileRecord(KIND_PAGES, number, file, backg, length);
}

void TavoPage::AddObject(TavoDrawList* layer, DrawObject* object) {
  if (!layer || !object) return;
  layer->Add(object);
  displayList->Insert(object);
}

void TavoPage::AddGroupMembers(TavoDrawList*, DrawObject* group) {
  displayList->InsertMembers(group);
}

void TavoPage::Draw(float zoom, int dx, int dy) {
  if (pageTemplate) pageTemplate->Draw(zoom, dx, dy);
  displayList->DrawAll(zoom, dx, dy);
}

void TavoPage::ToTop(DrawObject* object) { displayList->ToTop(object); }

void TavoPage::ToBottom(DrawObject* object) { displayList->ToBottom(object); }

std::vector<TavoDrawList*> TavoPage::SelectionLayers(bool overlayCurrentLayer) const {
  std::vector<TavoDrawList*> layers;
  if (TavoDrawList* layer = CurrentLayer()) layers.push_back(layer);
  if (!overlays) return layers;
  for (ListNode* node = overlays->Head(); node; node = node->next) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
    if (!overlay || !overlay->active) continue;
    TavoDrawList* layer = overlayCurrentLayer ? overlay->CurrentLayer() : overlay->Layer(0);
    if (layer) layers.push_back(layer);
  }
  return layers;
}

TavoDrawList* TavoPage::LayerOf(DrawObject* object) {
  if (!object) return nullptr;
  // Every layer counts the nodes that hold each of its objects.
  for (TavoDrawList* layer : SelectionLayers(true))
    if (object->selection.NodesIn(layer) > 0) return layer;
  return nullptr;
}

void TavoPage::DeleteSelected() {
  for (TavoDrawList* layer : SelectionLayers(true)) layer->DeleteSelected();
}
