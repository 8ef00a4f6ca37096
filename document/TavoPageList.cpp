// The document: its pages and templates, loaded from a file, written and printed.
#include "document/TavoPageList.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/ContainerReading.h"
#include "document/FileRecord.h"
#include "document/GroupMembers.h"
#include "document/PageSelector.h"
#include "document/PostScriptProlog.h"
#include "document/ReadProgress.h"
#include "document/TagFile.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "document/WriteEach.h"
#include "objects/TavoPointer.h"

TavoPageList::TavoPageList() : TavoPageList("unnamed.wb") {}

TavoPageList::TavoPageList(const char* fileName)
    : templates(new TemplateList), pointer(new TavoPointer), file(strdup(fileName ? fileName : "")) {
  counter = 1;
  pointer->Hide();
  // Page 0, so that the presenter's first page lands on the one shown.
  TavoPage* page = new TavoPage;
  int number = 0;
  page->SetNumber(&number);
  Append(page);
  SetCurrent(0);
}

MessageRecord* TavoPageList::Encode(int, int* length) {
  return EncodeFileRecord(KIND_DOCUMENT, 0, file, 0, length);
}

// On an empty list current becomes -1 and stays there, unlike the overlay list, and the marks are
// left untouched.
void TavoPageList::SetCurrent(int position) {
  int count = Count();
  if (position >= 0 && position < count) current = position;
  else if (position >= count) current = count - 1;
  if (current < 0) return;
  UnmarkAll();
  if (TavoPage* page = CurrentPage()) page->marked = 1;
}

void TavoPageList::UnmarkAll() {
  ForEach([](void* element) { static_cast<TavoPage*>(element)->marked = 0; });
}

void TavoPageList::ReadFrom(TagNode* element, const char* directory) {
  if (!element || !element->firstChild) return;
  int total = 0;
  // Only the non-template children count, so progress follows pages: with 4 pages it shows 25, 50,
  // 75 and 100. With a single page no value is set.
  for (TagNode* child = element->firstChild; child; child = child->next)
    if (!IsNamed(child, "TEMPLATE")) ++total;
  if (TheReadProgress) TheReadProgress->Show();
  int i = 1;
  int pagesRead = 0;
  for (TagNode* child = element->firstChild; child; child = child->next) {
    if (IsNamed(child, "TEMPLATE")) {
      // Templates are added as they come in the file, and a page looks its template up while it is
      // being constructed, so a page only finds a template that stands before it.
      templates->Add(new Template(child, directory));
      continue;
    }
    if (TheReadProgress && total > 1)
      TheReadProgress->SetValue(
          static_cast<int>(static_cast<float>(i) / static_cast<float>(total) * 100.0f));
    ++i;
    Append(new TavoPage(child, templates, directory));
    ++pagesRead;
  }
  if (TheReadProgress) TheReadProgress->Hide();
  // The constructor's default page gives way to the pages read, and its
  // empty layer with it.
  if (pagesRead > 0) {
    // The node removed is the first one, the default page that was appended first. Its layers are
    // deleted one by one before the page, because the page's destructor leaves its layers alone.
    TavoPage* first = static_cast<TavoPage*>(Delete(0));
    while (first->Head()) delete static_cast<TavoDrawList*>(first->Delete(0));
    delete first;
  }
}

void TavoPageList::Load(const char* fileName) {
  if (!fileName) return;
  // A name already held is kept, so loading another file does not rename the document.
  if (!file) file = strdup(fileName);
  ReadTagFile(fileName, [this](TagNode* root, const char* directory) { ReadFrom(root, directory); });
}

TavoDrawList* TavoPageList::CurrentLayer() const {
  TavoPage* page = CurrentPage();
  return page ? page->CurrentLayer() : nullptr;
}

void TavoPageList::DrawCurrentPage() {
  if (TavoPage* page = CurrentPage()) page->Draw(1.0f, 0, 0);
}

// The old layer comes back unlinked and is not destroyed. A null argument puts a new empty layer
// in its place. Insert at a position past Count appends, so an empty page gets the layer at its
// end.
TavoDrawList* TavoPageList::ReplaceCurrentLayer(TavoDrawList* layer) {
  TavoPage* page = CurrentPage();
  if (!page) return nullptr;
  int position = page->current;
  TavoDrawList* old = page->Layer(position);
  if (old) page->Delete(position);
  page->Insert(layer ? layer : new TavoDrawList, position);
  return old;
}

namespace {

// Takes the objects out of a layer, in order, for destruction.
void Collect(TavoDrawList* layer, std::vector<DrawObject*>* doomed) {
  if (!layer || !layer->Head()) return;
  // The objects are collected before the nodes are unlinked, and the layer is left empty, so it
  // holds no pointer to an object about to be destroyed.
  layer->ForEach([doomed](void* element) { doomed->push_back(static_cast<DrawObject*>(element)); });
  while (layer->Head()) layer->Delete(0);
}

}  // namespace

TavoPageList::~TavoPageList() {
  free(file);
  std::vector<DrawObject*> doomed;
  // Pages are walked last to first, and each page's overlays last to first. Only layer 0 of each
  // page and overlay gives up its objects.
  for (ListNode* node = Tail(); node; node = node->prev) {
    TavoPage* page = static_cast<TavoPage*>(node->element);
    if (!page) continue;
    Collect(page->Layer(0), &doomed);
    if (!page->overlays) continue;
    for (ListNode* o = page->overlays->Tail(); o; o = o->prev) {
      TavoOverlay* overlay = static_cast<TavoOverlay*>(o->element);
      if (overlay) Collect(overlay->Layer(0), &doomed);
    }
  }
  // The telepointer is the document's own; it is destroyed once even if a
  // layer held it too.
  doomed.push_back(pointer);
  DestroyGroupsFirst(doomed);
}

void TavoPageList::Write(FILE* out) {
  if (Count() == 0) return;
  fprintf(out, "<DOC orient=bottomleft>\n");
  // Templates are written ahead of the pages, which keeps them before any page that names them
  // when the file is read back.
  for (Template* t = templates ? templates->first : nullptr; t; t = t->next) t->Write(out);
  WriteEach<TavoPage>(this, out);
  fprintf(out, "</DOC>\n");
}

// Pages without layers print nothing and take no ordinal. The prologue
// defers the page count to the trailer.
void TavoPageList::WritePostScript(FILE* out) {
  // Ordinals count only pages with layers: pages with 1, 0 and 2 layers print as pages 1 and 2,
  // and the trailer is given 2.
  int ordinal = 0;
  ForEach([out, &ordinal](void* element) {
    TavoPage* page = static_cast<TavoPage*>(element);
    if (page->Count() > 0) page->WritePostScriptPage(out, ++ordinal);
  });
  WritePostScriptTrailer(out, ordinal);
}

void TavoPageList::DrawSelector() {
  // The selector origin is reset on every call, so each redraw starts at the same place.
  SelectorX = 8;
  SelectorY = 0;
  ForEach([](void* element) { DrawPageThumbnail(static_cast<TavoPage*>(element)); });
}
