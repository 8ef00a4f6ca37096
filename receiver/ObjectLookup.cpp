#include "receiver/ObjectLookup.h"

#include <cstdio>

#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "receiver/Globals.h"
#include "text/Text.h"
#include "text/TextItem.h"

TavoPage* FindOrCreatePage(TavoPageList* doc, int n) {
  for (ListNode* node = doc->Head(); node; node = node->next) {
    TavoPage* page = static_cast<TavoPage*>(node->element);
    if (page && page->number == n) return page;
  }
  TavoPage* page = new TavoPage;
  page->number = n;
  doc->Append(page);
  return page;
}

namespace {

DrawObject* FindInObject(DrawObject* object, int n) {
  if (object->GetType() == TYPE_GROUP) {
    if (DrawObject* const* members = GroupMembers(object))
      for (; *members; ++members)
        if ((*members)->number == n) return *members;
  }
  // A text answers for every item of its chain.
  if (object->GetType() == TYPE_TEXT) {
    for (TextItem* item = static_cast<Text*>(object)->first; item; item = item->next)
      if (item->number == n) return object;
  }
  return object->number == n ? object : nullptr;
}

DrawObject* FindInLayer(TavoDrawList* layer, int n) {
  if (!layer) return nullptr;
  for (ListNode* node = layer->Head(); node; node = node->next) {
    DrawObject* object = static_cast<DrawObject*>(node->element);
    if (!object) continue;
    if (DrawObject* found = FindInObject(object, n)) return found;
  }
  return nullptr;
}

// Each object once, in list order.
template <class Function>
void ForEachObject(TavoDrawList* layer, Function function) {
  if (!layer) return;
  for (ListNode* node = layer->Head(); node; node = node->next)
    if (node->element) function(static_cast<DrawObject*>(node->element));
}

}  // namespace

DrawObject* FindObject(TavoPage* page, int n) {
  if (!page) return nullptr;
  if (DrawObject* found = FindInLayer(page->CurrentLayer(), n)) return found;
  if (!page->overlays) return nullptr;
  for (ListNode* node = page->overlays->Head(); node; node = node->next) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
    if (!overlay) continue;
    if (DrawObject* found = FindInLayer(overlay->CurrentLayer(), n)) return found;
  }
  return nullptr;
}

void NumberNewObjects(int) {
  if (!TheDocument) return;
  TavoPage* page = TheDocument->CurrentPage();
  if (!page) return;
  ForEachObject(TheDocument->CurrentLayer(), [page](DrawObject* object) {
    if (object->number != -1) return;
    object->SetNumber(&page->counter);
    ++page->counter;
  });
  if (!page->overlays) return;
  // The overlays' objects take the page's numbers, not an overlay's.
  for (ListNode* node = page->overlays->Head(); node; node = node->next) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
    if (!overlay) continue;
    ForEachObject(overlay->CurrentLayer(), [page](DrawObject* object) {
      if (object->number != -1) return;
      object->SetNumber(&page->counter);
      object->Hide();
      ++page->counter;
    });
  }
}

void SelectObjectByNumber(TavoPageList* doc, int, int n) {
  TavoDrawList* layer = doc->CurrentLayer();
  if (!layer || !layer->Head()) return;
  ListNode* node = layer->Head();
  while (node->next && static_cast<DrawObject*>(node->element)->number != n) node = node->next;
  DrawObject* object = static_cast<DrawObject*>(node->element);
  if (object->number != n) {
    std::printf("Fehler\n");
    std::printf("%d num, %d dro->number\n", n, object->number);
  }
  object->selection = 1;
}

void DeselectCurrentLayer(TavoPageList* doc) {
  ForEachObject(doc->CurrentLayer(), [](DrawObject* object) { object->selection = 0; });
}
