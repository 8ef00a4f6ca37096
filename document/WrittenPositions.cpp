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

// Every object of the layer and everything under its groups.
void AddWritten(const TavoDrawList* layer, std::unordered_set<DrawObject*>* written) {
  if (!layer) return;
  layer->ForEach([written](void* element) {
    DrawObject* object = static_cast<DrawObject*>(element);
    written->insert(object);
    CollectMembersUnder(object, written);
  });
}

}  // namespace

void NumberWrittenPositions(TavoPage* page) {
  std::unordered_set<DrawObject*> written;
  page->ForEach([&written](void* layer) { AddWritten(static_cast<TavoDrawList*>(layer), &written); });
  if (page->overlays)
    for (ListNode* node = page->overlays->Head(); node; node = node->next)
      if (TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element))
        overlay->ForEach(
            [&written](void* layer) { AddWritten(static_cast<TavoDrawList*>(layer), &written); });

  int number = 0;
  for (DisplayNode* node = page->displayList->first; node; node = node->next) {
    DrawObject* object = node->object;
    if (written.count(object) && WritesPosition(object)) ++number;
    object->position = number > 0 ? number : 1;
  }
}
