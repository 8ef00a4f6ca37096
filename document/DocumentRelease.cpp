/*
 * Tears down a whole page list. The objects of every page's layers, of every overlay page's
 * layers, of every template's display nodes, and the caller's extra objects are gathered into one
 * vector. Each container is deleted as soon as it is emptied. The telepointer is then dropped from
 * the vector. DestroyWithMembers destroys the rest, each once and every group before its members,
 * and the document goes last.
 */
#include "document/DocumentRelease.h"

#include <algorithm>
#include <utility>

#include "document/GroupMembers.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "objects/DrawObject.h"
#include "objects/TavoPointer.h"

namespace {

// Takes the objects out of a layer and destroys the layer.
void TakeLayer(TavoDrawList* layer, std::vector<DrawObject*>* objects) {
  if (!layer) return;
  // The objects are only collected here; the layer is unlinked next, and the objects die later,
  // once each, with all the others.
  layer->ForEach([objects](void* o) { objects->push_back(static_cast<DrawObject*>(o)); });
  while (layer->Head()) layer->Delete(0);
  delete layer;
}

}  // namespace

void ReleaseDocument(TavoPageList* document, std::vector<DrawObject*> more) {
  std::vector<DrawObject*> objects = std::move(more);
  while (document->Head()) {
    TavoPage* page = static_cast<TavoPage*>(document->Delete(0));
    while (page->Head()) TakeLayer(static_cast<TavoDrawList*>(page->Delete(0)), &objects);
    if (TavoOverlayList* overlays = page->overlays) {
      while (overlays->Head()) {
        TavoOverlay* overlay = static_cast<TavoOverlay*>(overlays->Delete(0));
        while (overlay->Head()) TakeLayer(static_cast<TavoDrawList*>(overlay->Delete(0)), &objects);
        delete overlay;
      }
      delete overlays;
      page->overlays = nullptr;
    }
    delete page;
  }
  // The next template is read before deleting t, which is gone afterwards.
  for (Template* t = document->templates->first; t;) {
    for (DisplayNode* n = t->first; n; n = n->next) objects.push_back(n->object);
    Template* next = t->next;
    delete t;
    t = next;
  }
  // The templates are already deleted, so the list forgets them before its own deletion.
  document->templates->first = nullptr;
  delete document->templates;
  document->templates = nullptr;
  // The telepointer is the document's own: its destructor takes it, even
  // when a layer held it too.
  objects.erase(std::remove(objects.begin(), objects.end(), document->pointer), objects.end());
  // An object held by several layers, templates or `more` is destroyed once, since duplicates are
  // merged there.
  DestroyWithMembers(std::move(objects));
  delete document;
}

