#include "receiver/DocumentHandlers.h"

#include <deque>
#include <string>
#include <vector>

#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "receiver/AppShell.h"
#include "receiver/DeletedList.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"
#include "receiver/UnitFiles.h"

namespace {

struct FileUnit {
  bool load;  // else insert
  std::string name;
};

bool inserting = false;
std::deque<FileUnit> waiting;

// Overlay pages of a page that was just read: 0 to m - 1 in list order.
void NumberOverlays(TavoPage* page) {
  if (!page->overlays) return;
  int m = 0;
  page->overlays->ForEach(
      [&m](void* element) { static_cast<TavoOverlay*>(element)->number = m++; });
  page->overlays->counter = m;
}

void Load(const char* name) {
  if (!ReadableUnitFile(name)) return;
  // Undoing must never reach an object or a layer of the old document.
  TheDeletedList.Clear();
  delete TheDocument;
  TheDocument = new TavoPageList(name);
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

// Whether an inserted page after prev takes prev's template.
bool TakesTemplate(TavoPage* prev) {
  if (!prev || !prev->pageTemplate || !TheAppShell) return false;
  return TheAppShell->Ask("Insert Template from previous Page?", "Yes", "NO", nullptr, 1) == 1;
}

void Insert(const char* name) {
  if (!ReadableUnitFile(name)) return;
  TavoPageList* doc = TheDocument;
  TavoPageList* read = new TavoPageList(name);  // its pages and templates move to doc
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
  for (TavoPage* page : pages) {
    if (TakesTemplate(prev)) page->pageTemplate = prev->pageTemplate;
    // Units that replace the document wait; this only guards that.
    if (doc != TheDocument) return;
    page->SetNumber(&doc->counter);
    ++doc->counter;
    doc->Insert(page, doc->Current() + 1);
    doc->current = doc->Current() + 1;  // marked by SetCurrent below
    NumberNewObjects();
    NumberOverlays(page);
  }
  doc->SetCurrent(start + 1);
  RedrawPage(doc->CurrentPage());
}

}  // namespace

void LoadDocument(const char* name) {
  if (inserting)
    waiting.push_back({true, name});
  else
    Load(name);
}

void InsertDocumentPages(const char* name, int) {
  if (inserting) {
    waiting.push_back({false, name});
    return;
  }
  inserting = true;
  Insert(name);
  // What arrived meanwhile, in order; insertions asking again defer again.
  while (!waiting.empty()) {
    FileUnit unit = waiting.front();
    waiting.pop_front();
    if (unit.load)
      Load(unit.name.c_str());
    else
      Insert(unit.name.c_str());
  }
  inserting = false;
}
