/*
 * Finds which objects a page's file writes: the objects its layers write, plus the members their
 * groups write, for the page and each of its overlay pages. It then numbers the page's display
 * list by that set. ForEachLayerObject passes on only the objects WritesLayerObject accepts, and
 * it skips null overlay entries.
 */
#include "document/WrittenPositions.h"

#include <unordered_set>

#include "document/DisplayList.h"
#include "document/GroupMembers.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "objects/DrawObject.h"
#include "objects/WrittenElements.h"

namespace {

// Each object that the layers of the page and of its overlay pages write.
template <class Function>
void ForEachLayerObject(TavoPage* page, Function function) {
  auto layerObjects = [&function](void* layer) {
    static_cast<TavoDrawList*>(layer)->ForEach([&function](void* element) {
      DrawObject* object = static_cast<DrawObject*>(element);
      if (WritesLayerObject(object)) function(object);
    });
  };
  page->ForEach(layerObjects);
  if (page->overlays)
    for (ListNode* node = page->overlays->Head(); node; node = node->next)
      if (TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element))
        overlay->ForEach(layerObjects);
}

}  // namespace

void CollectPageGroupMembers(TavoPage* page, std::unordered_set<DrawObject*>* found) {
  ForEachLayerObject(page, [found](DrawObject* object) { CollectWrittenMembers(object, found); });
}

void NumberWrittenPositions(TavoPage* page) {
  std::unordered_set<DrawObject*> written;
  CollectPageGroupMembers(page, &written);
  // The set holds the written group members and the layer objects themselves.
  ForEachLayerObject(page, [&written](DrawObject* object) { written.insert(object); });

  int number = 0;
  for (DisplayNode* node = page->displayList->first; node; node = node->next) {
    DrawObject* object = node->object;
    if (written.count(object) && WritesPosition(object)) ++number;
    // Objects before the first written one get 1, not 0. The list [unwritten, written, group,
    // written] is numbered 1, 1, 1, 2.
    object->position = number > 0 ? number : 1;
  }
}
