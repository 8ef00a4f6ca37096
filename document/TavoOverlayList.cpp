/*
 * Holds the overlay pages of one page, with only the current one marked. Reading appends one
 * overlay per child element. Writing wraps them in a DOC element and writes nothing for an empty
 * list. The selector draws a thumbnail for each overlay that is not active.
 */
#include "document/TavoOverlayList.h"

#include <cstdio>

#include "document/PageSelector.h"
#include "document/TagFile.h"
#include "document/TavoDrawList.h"
#include "document/WriteEach.h"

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

// Clamping: with 3 overlays, -1 leaves current as it was and 5 gives 2. An empty list gives -1,
// then 0, and Overlay(0) is null, so nothing is marked.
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

void TavoOverlayList::ReadFrom(TagNode* element, const char* directory) {
  if (!element) return;
  for (TagNode* child = element->firstChild; child; child = child->next)
    Append(new TavoOverlay(child, directory, 1));
}

void TavoOverlayList::Write(FILE* out) {
  if (Count() == 0) return;
  fprintf(out, "<DOC orient=bottomleft>\n");
  WriteEach<TavoOverlay>(this, out);
  fprintf(out, "</DOC>\n");
}

void TavoOverlayList::WritePostScript(FILE* out) { WritePostScriptEach<TavoOverlay>(this, out); }

void TavoOverlayList::DrawSelector() {
  ForEach([](void* element) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(element);
    if (!overlay->active) DrawOverlayThumbnail(overlay);
  });
}
