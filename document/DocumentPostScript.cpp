// The containers' PostScript: a document is its pages, a page one framed
// PostScript page of its template, display list and overlays.
#include <algorithm>

#include "document/PaperGlobals.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/DrawObject.h"
#include "objects/Zoom.h"

namespace {

constexpr int kMargin = 20;

// Elements go back to the type they were stored as.
template <class Element>
void WriteEach(const TavoList* list, FILE* out) {
  list->ForEach([out](void* element) { static_cast<Element*>(element)->WritePostScript(out); });
}

// Shows every object of layer 0 of each overlay page, or hides those of the
// inactive ones again.
void ShowOverlayObjects(TavoOverlayList* overlays, bool show) {
  for (ListNode* node = overlays->Head(); node; node = node->next) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
    if (overlay && (show || !overlay->active)) overlay->SetShown(show);
  }
}

// Scale, translation and rotation that fit the document onto the paper.
void WritePageFrame(FILE* out) {
  float s, length;
  if (Landscape) {
    s = std::min(static_cast<float>(PaperHeight) / static_cast<float>(DocumentWidth + kMargin),
                 static_cast<float>(PaperWidth) / static_cast<float>(DocumentHeight + kMargin));
    length = 1280.0f;
  } else {
    s = std::min(static_cast<float>(PaperWidth) / static_cast<float>(DocumentWidth + kMargin),
                 static_cast<float>(PaperHeight) / static_cast<float>(DocumentHeight + kMargin));
    length = 1024.0f;
  }
  std::fprintf(out, "%.2f %.2f scale\n", s, s);
  int ty = TruncToInt(length - s * length) / 2;
  if (ty < 0) ty = 0;
  if (Landscape) {
    std::fprintf(out, "%d %d translate\n", PaperHeight + kMargin, ty + kMargin);
    std::fputs("90 rotate\n", out);
  } else {
    std::fprintf(out, "%d %d translate\n", kMargin, ty + kMargin);
  }
}

}  // namespace

void TavoPageList::WritePostScript(FILE* out) { WriteEach<TavoPage>(this, out); }

void TavoPage::WritePostScript(FILE* out) {
  if (Count() == 0) return;
  std::fprintf(out, "%%%%Page: %d %d\n", current, current);
  WritePageFrame(out);
  if (overlays) ShowOverlayObjects(overlays, true);
  if (pageTemplate)
    for (DisplayNode* node = pageTemplate->first; node; node = node->next)
      if (node->object) node->object->WritePostScript(out);
  for (DisplayNode* node = displayList->first; node; node = node->next)
    if (node->object->visible && node->object->GetType() != TYPE_GROUP)
      node->object->WritePostScript(out);
  if (overlays) ShowOverlayObjects(overlays, false);
  std::fputs("showpage\n", out);
}

void TavoDrawList::WritePostScript(FILE* out) { WriteEach<DrawObject>(this, out); }
void TavoOverlayList::WritePostScript(FILE* out) { WriteEach<TavoOverlay>(this, out); }
void TavoOverlay::WritePostScript(FILE* out) { WriteEach<TavoDrawList>(this, out); }
