// The containers' PostScript: a document is its pages, a page one framed
// PostScript page of its template and display list.
#include <algorithm>

#include "base/PaperGlobals.h"
#include "base/Zoom.h"
#include "document/DrawnPostScript.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/DrawObject.h"

namespace {

constexpr int kMargin = 20;

// Elements go back to the type they were stored as.
template <class Element>
void WriteEach(const TavoList* list, FILE* out) {
  list->ForEach([out](void* element) { static_cast<Element*>(element)->WritePostScript(out); });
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

// Pages without layers print nothing and take no ordinal.
void TavoPageList::WritePostScript(FILE* out) {
  int ordinal = 0;
  ForEach([out, &ordinal](void* element) {
    TavoPage* page = static_cast<TavoPage*>(element);
    if (page->Count() > 0) page->WritePostScriptPage(out, ++ordinal);
  });
}

// A page alone is the first page of its file.
void TavoPage::WritePostScript(FILE* out) { WritePostScriptPage(out, 1); }

// What the page shows, in the order it is drawn: the template, then the
// visible objects of the display list, which holds the objects of active
// overlay pages as well; a group prints through its members, which stand in
// the display list themselves, while a template holds only the group. The
// page number serves as the label.
void TavoPage::WritePostScriptPage(FILE* out, int ordinal) {
  if (Count() == 0) return;
  std::fprintf(out, "%%%%Page: %d %d\n", ordinal, ordinal);
  WritePageFrame(out);
  if (pageTemplate)
    for (DisplayNode* node = pageTemplate->first; node; node = node->next)
      if (node->object) WriteDrawnPostScript(node->object, out);
  for (DisplayNode* node = displayList->first; node; node = node->next)
    if (node->object->visible && node->object->GetType() != TYPE_GROUP)
      node->object->WritePostScript(out);
  std::fputs("showpage\n", out);
}

void TavoDrawList::WritePostScript(FILE* out) { WriteEach<DrawObject>(this, out); }
void TavoOverlayList::WritePostScript(FILE* out) { WriteEach<TavoOverlay>(this, out); }
void TavoOverlay::WritePostScript(FILE* out) { WriteEach<TavoDrawList>(this, out); }
