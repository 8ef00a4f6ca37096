// Finding pages and objects by the numbers that data units give.
#include "receiver/ObjectLookup.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "receiver/Globals.h"
#include "receiver/PageDamage.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// Gives the key each page is filed under in the document's number index, which is just its page
// number.
void PageKeys(void* element, std::vector<int>& keys) {
  keys.push_back(static_cast<TavoPage*>(element)->number);
}

// Confirms a candidate that the index offers: the page itself when its number is n, else null.
void* PageMatch(void* element, int n) {
  return static_cast<TavoPage*>(element)->number == n ? element : nullptr;
}

}  // namespace

TavoPage* FindOrCreatePage(TavoPageList* doc, int n) {
  // The first page numbered n in document order, through the index.
  if (void* found = doc->NumberIndex(PageKeys, PageMatch).Find(*doc, n))
    return static_cast<TavoPage*>(found);
  // When no page is numbered n, a new page is appended at the end of the document, so a unit for a
  // page never seen before creates it and the result is never null.
  TavoPage* page = new TavoPage;
  page->number = n;
  doc->Append(page);
  return page;
}

namespace {

// A group is searched one level deep, before its own number, so a direct member numbered n is
// returned even when the group also carries n. A text returns itself for any of its items.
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

// Every number the object answers for: its own, its members', its items'.
void ObjectKeys(void* element, std::vector<int>& keys) {
  DrawObject* object = static_cast<DrawObject*>(element);
  keys.push_back(object->number);
  // These keys must cover every number FindInObject can match, or the index would miss objects
  // that the walk finds.
  if (object->GetType() == TYPE_GROUP) {
    if (DrawObject* const* members = GroupMembers(object))
      for (; *members; ++members) keys.push_back((*members)->number);
  }
  if (object->GetType() == TYPE_TEXT) {
    for (TextItem* item = static_cast<Text*>(object)->first; item; item = item->next)
      keys.push_back(item->number);
  }
}

// May return a member rather than the filed element, just as FindInObject does.
void* ObjectMatch(void* element, int n) { return FindInObject(static_cast<DrawObject*>(element), n); }

// The walk over the layer, in list order, answered through its index.
DrawObject* FindInLayer(TavoDrawList* layer, int n) {
  if (!layer) return nullptr;
  return static_cast<DrawObject*>(layer->NumberIndex(ObjectKeys, ObjectMatch).Find(*layer, n));
}

// Each object once, in list order.
template <class Function>
void ForEachObject(TavoDrawList* layer, Function function) {
  if (!layer) return;
  for (ListNode* node = layer->Head(); node; node = node->next)
    if (node->element) function(static_cast<DrawObject*>(node->element));
}

}  // namespace

// The current layer is searched first, then each overlay's current layer in list order; the first
// match wins.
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

// Indexes at most `most` more nodes of the current layer and returns SyncSome's answer; a page
// without a layer counts as true.
bool IndexNumbersOf(TavoPage* page, size_t most) {
  TavoDrawList* layer = page ? page->CurrentLayer() : nullptr;
  return !layer || layer->NumberIndex(ObjectKeys, ObjectMatch).SyncSome(*layer, most);
}

// SIZE_MAX lifts the limit, so the shown page and the current page are indexed completely.
void IndexArrivals() {
  IndexShownPage(SIZE_MAX);
  IndexNumbersOf(TheDocument ? TheDocument->CurrentPage() : nullptr, SIZE_MAX);
}

// An empty range succeeds with nothing added. A range with more numbers than the layer has objects
// returns false, so the caller walks the layer instead. For example, first 3 and last 7 on a
// four-object layer gives 5 > 4, so false.
bool NodesNumbered(TavoDrawList* layer, int first, int last, std::vector<ListNode*>& out) {
  if (!layer) return false;
  if (last < first) return true;
  // Computed in long long, so a range from INT_MIN to INT_MAX cannot overflow.
  if (static_cast<long long>(last) - first + 1 > layer->Count()) return false;
  ListIndex& index = layer->NumberIndex(ObjectKeys, ObjectMatch);
  std::vector<ListIndex::Filed> filed, all;
  // A long long counter lets the loop end when last is INT_MAX.
  for (long long n = first; n <= last; ++n) {
    filed.clear();
    index.Nodes(*layer, static_cast<int>(n), filed);
    for (const ListIndex::Filed& entry : filed)
      if (entry.node->element && static_cast<DrawObject*>(entry.node->element)->number == n)
        all.push_back(entry);
  }
  // Entries are keyed only by the object's own number; sorting by order puts them back in layer
  // order.
  std::sort(all.begin(), all.end(), [](const ListIndex::Filed& a, const ListIndex::Filed& b) {
    return a.order < b.order;
  });
  for (const ListIndex::Filed& entry : all) out.push_back(entry.node);
  return true;
}

// -1 marks an unnumbered object. These objects take consecutive page counter values, first in the
// current layer in order, then in each overlay, where they are also hidden.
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

// The walk stops at the first object numbered n, or else at the last node, and marks that object
// selected.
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
