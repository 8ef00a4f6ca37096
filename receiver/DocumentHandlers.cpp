// Units naming whole documents and overlay files: replacing, inserting, loading.
#include "receiver/DocumentHandlers.h"

#include <utility>
#include <vector>

#include "document/DisplayList.h"
#include "document/DocumentRelease.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "receiver/AppShell.h"
#include "receiver/DeletedList.h"
#include "receiver/Dispatch.h"
#include "receiver/Globals.h"
#include "receiver/HeldUnits.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"
#include "receiver/UnitFiles.h"
#include "receiver/ZoomControl.h"

namespace {

// Overlay pages of a page that was just read: 0 to m - 1 in list order.
void NumberOverlays(TavoPage* page) {
  if (!page->overlays) return;
  int m = 0;
  page->overlays->ForEach(
      [&m](void* element) { static_cast<TavoOverlay*>(element)->number = m++; });
  page->overlays->counter = m;
}

// Whether an inserted page after prev takes prev's template.
bool TakesTemplate(TavoPage* prev) {
  if (!prev || !prev->pageTemplate || !TheAppShell) return false;
  return TheAppShell->Ask("Insert Template from previous Page?", "Yes", "NO", nullptr, 1) == 1;
}

void Insert(const char* name) {
  TavoPageList* doc = TheDocument;
  TavoPageList* read = new TavoPageList(name);  // its pages and templates move to doc
  // The reader keeps this page only when the file has none of its own.
  TavoPage* placeholder = read->Page(0);
  read->Load(name);
  const int start = doc->Current();
  for (Template* t = read->templates->first; t;) {
    Template* next = t->next;  // Add clears it
    doc->templates->Add(t);
    t = next;
  }
  read->templates->first = nullptr;
  TavoPage* prev = doc->CurrentPage();
  std::vector<TavoPage*> pages;
  read->ForEach([&pages](void* element) { pages.push_back(static_cast<TavoPage*>(element)); });
  if (pages.size() == 1 && pages[0] == placeholder) pages.clear();
  for (TavoPage* page : pages) {
    if (TakesTemplate(prev)) page->pageTemplate = prev->pageTemplate;
    page->SetNumber(&doc->counter);
    ++doc->counter;
    doc->Insert(page, doc->Current() + 1);
    doc->current = doc->Current() + 1;  // marked by SetCurrent below
    NumberNewObjects();
    NumberOverlays(page);
  }
  doc->SetCurrent(start + 1);
  // The reader gives up the pages that moved; what it holds besides (its
  // placeholder page, when the file had none) goes with it.
  for (TavoPage* page : pages) read->Delete(read->Find(page));
  ReleaseDocument(read);
  RedrawPage(doc->CurrentPage());
}

}  // namespace

void LoadDocument(const char* name) {
  if (!ReadableDocumentFile(name)) return;
  // Undoing must never reach an object or a layer of the old document, and
  // nothing else does: it goes with all it holds, deleted objects too.
  std::vector<DrawObject*> deleted;
  for (DeletedEntry* entry = TheDeletedList.head; entry; entry = entry->next)
    deleted.push_back(entry->object);
  TheDeletedList.Clear();
  ReleaseDocument(TheDocument, std::move(deleted));
  TheDocument = new TavoPageList(name);
  ShowZoomPercent(ZoomField, 100);
  TheDocument->Load(name);
  const int n = TheDocument->Count();
  for (int i = 0; i < n; ++i) {
    // The marks follow with SetCurrent (0) below: marking page by page
    // would unmark every page for each one.
    TheDocument->current = i;
    TavoPage* page = TheDocument->CurrentPage();
    if (!page) return;
    int number = i;
    page->SetNumber(&number);
    NumberNewObjects();
    NumberOverlays(page);
  }
  TheDocument->counter = n;
  TheDocument->SetCurrent(0);
  RedrawPage(TheDocument->CurrentPage());
}

void InsertDocumentPages(const char* name, int) {
  if (!ReadableDocumentFile(name)) return;
  TheHeldUnits.Begin();
  Insert(name);
  TheHeldUnits.Finish(DispatchMessage);
}

void LoadOverlayFile(const char* name, int o) {
  TavoPage* page = TheDocument ? TheDocument->CurrentPage() : nullptr;
  if (!page || !ReadableDocumentFile(name)) return;
  if (!page->overlays) page->overlays = new TavoOverlayList;
  TavoOverlay* overlay = new TavoOverlay(name, 1);
  page->overlays->Append(overlay);
  page->overlays->SetCurrent(page->overlays->Find(overlay));
  overlay->number = o;
  // Like the overlay pages of a page read from a file: in the page's
  // display list, numbered from the page's counter and hidden.
  page->displayList->InsertOverlay(overlay);
  NumberNewObjects();
  overlay->SetShown(false);
}
