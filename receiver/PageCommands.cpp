/*
 * Page commands on a page list: each finds the first page with a given number, changes the list,
 * its current position, a page's background or an overlay's flags, and then redraws. When no page
 * matches, GoToPage, SetPageBackground and ShowOverlay have FindOrCreatePage append an empty one.
 */
#include "receiver/PageCommands.h"

#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"

namespace {
// The position of the first page numbered n, or the page count.
int PositionOfPage(TavoPageList* doc, int n, ListNode** found) {
  int position = 0;
  ListNode* node = doc->Head();
  for (; node; node = node->next, ++position) {
    TavoPage* page = static_cast<TavoPage*>(node->element);
    if (page && page->number == n) break;
  }
  *found = node;
  // With three pages and none numbered n, found is null and 3 is returned, which is where
  // FindOrCreatePage appends the new page.
  return position;
}
}  // namespace

void GoToPage(TavoPageList* doc, int n) {
  ListNode* node = nullptr;
  const int position = PositionOfPage(doc, n, &node);
  // None: FindOrCreatePage appends it, at the former page count.
  TavoPage* page = node ? static_cast<TavoPage*>(node->element) : FindOrCreatePage(doc, n);
  doc->SetCurrent(position);
  RedrawPage(page);
}

void SetPageBackground(TavoPageList* doc, int p, int colour) {
  TavoPage* page = FindOrCreatePage(doc, p);
  page->backg = colour;
  RedrawPage(page);
}

void ShowOverlay(TavoPageList* doc, int p, int o, int show) {
  TavoPage* page = FindOrCreatePage(doc, p);
  if (!page->overlays) return;
  TavoOverlay* overlay = nullptr;
  for (ListNode* node = page->overlays->Head(); node; node = node->next) {
    TavoOverlay* candidate = static_cast<TavoOverlay*>(node->element);
    if (candidate && candidate->number == o) {
      overlay = candidate;
      break;
    }
  }
  if (overlay) {
    // Only show exactly 1 activates the overlay; 0, 2 or -1 all deactivate and hide it.
    overlay->active = show == 1 ? 1 : 0;
    overlay->SetShown(show == 1);
  }
  RedrawPage(page);
}

void DeletePage(TavoPageList* doc, int n) {
  ListNode* node = nullptr;
  const int position = PositionOfPage(doc, n, &node);
  if (node) {
    doc->Delete(position);
    // Deleting position 2 of three pages leaves a count of 2; since 2 <= 2, current is lowered by
    // one.
    if (doc->Count() <= position) --doc->current;
  }
  RedrawPage(doc->CurrentPage());
}
