// Reading the containers of a document from their elements: the document,
// templates, pages with their layers, overlay lists and overlay pages.
#include <cstdlib>
#include <cstring>

#include "document/DisplayList.h"
#include "document/ObjectFactory.h"
#include "document/ReadProgress.h"
#include "document/TagFile.h"
#include "document/TagValues.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/DrawObject.h"

namespace {

constexpr int kBottomUpFlip = 1024;

bool Named(const TagNode* node, const char* name) {
  return node->name && strcmp(node->name, name) == 0;
}

// Layers written by this system measure y from the top; any other
// orientation from the bottom of the page.
int LayerFlip(const TagNode* layer) {
  const char* orient = layer->GetAttribute("orient");
  return orient && strcmp(orient, "bottomleft") == 0 ? 0 : kBottomUpFlip;
}

// Calls add(object) for every object that the element's children make.
template <class Add>
void ReadObjects(const TagNode* element, int flip, const char* directory, Add add) {
  for (TagNode* child = element->firstChild; child; child = child->next)
    if (DrawObject* object = CreateObject(child, flip, directory)) add(object);
}

// A page layer: its objects enter the page's display list, each group's
// members before the group.
void ReadPageLayer(TavoPage* page, const TagNode* element, const char* directory) {
  TavoDrawList* layer = new TavoDrawList;
  ReadObjects(element, LayerFlip(element), directory, [page, layer](DrawObject* object) {
    if (object->GetType() == TYPE_GROUP) page->AddGroupMembers(layer, object);
    page->AddObject(layer, object);
  });
  page->Append(layer);
}

// An overlay layer: its objects are hidden until the overlay is shown and
// go into no display list here.
void ReadOverlayLayer(TavoOverlay* overlay, const TagNode* element, const char* directory) {
  TavoDrawList* layer = new TavoDrawList;
  ReadObjects(element, LayerFlip(element), directory, [layer](DrawObject* object) {
    object->Hide();
    layer->Add(object);
  });
  overlay->Append(layer);
}

// The run of LAYER children from the first child on, each read as a layer;
// returns the first child after the run. An element whose first child is
// no layer is read as one layer itself.
template <class ReadLayer>
const TagNode* ReadLayers(const TagNode* element, ReadLayer readLayer) {
  const TagNode* child = element->firstChild;
  if (!child) return nullptr;
  if (!Named(child, "LAYER")) {
    readLayer(element);
    return nullptr;
  }
  for (; child && Named(child, "LAYER"); child = child->next) readLayer(child);
  return child;
}

}  // namespace

void TavoPageList::ReadFrom(TagNode* element, const char* directory) {
  if (!element || !element->firstChild) return;
  int total = 0;
  for (TagNode* child = element->firstChild; child; child = child->next)
    if (!Named(child, "TEMPLATE")) ++total;
  if (TheReadProgress) TheReadProgress->Show();
  int i = 1;
  int pagesRead = 0;
  for (TagNode* child = element->firstChild; child; child = child->next) {
    if (Named(child, "TEMPLATE")) {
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
  // The constructor's default page gives way to the pages read.
  if (pagesRead > 0) delete static_cast<TavoPage*>(Delete(0));
}

namespace {

// The objects of a page being read enter its display list all at once at
// the end, whatever the order of their positions in the file.
class CollectedInserts {
 public:
  explicit CollectedInserts(DisplayList* list) : list_(list) { list_->BeginInserts(); }
  ~CollectedInserts() { list_->EndInserts(); }
  CollectedInserts(const CollectedInserts&) = delete;
  CollectedInserts& operator=(const CollectedInserts&) = delete;

 private:
  DisplayList* list_;
};

}  // namespace

void TavoPage::ReadFrom(TagNode* element, TemplateList* templates, const char* directory) {
  CollectedInserts inserts(displayList);
  SetCurrent(0);
  if (!element) return;
  backg = IntAttribute(element, "backg", 7);
  const char* pageName = element->GetAttribute("name");
  free(name);
  name = strdup(pageName ? pageName : "Page");
  const char* templateName = element->GetAttribute("template");
  if (templateName && templates)
    for (Template* t = templates->first; t; t = t->next)
      if (t->name && strcmp(t->name, templateName) == 0) {
        pageTemplate = t;
        break;
      }
  if (!element->firstChild) {
    Append(new TavoDrawList);
    return;
  }
  const TagNode* after = ReadLayers(
      element, [this, directory](const TagNode* layer) { ReadPageLayer(this, layer, directory); });
  if (!after || !Named(after, "DOC")) return;
  overlays = new TavoOverlayList;
  overlays->ReadFrom(const_cast<TagNode*>(after), directory);
  displayList->InsertOverlays(overlays);
  overlays->SetCurrent(0);
}

void TavoOverlay::ReadFrom(TagNode* element, const char* directory) {
  if (!element) return;
  resistant = static_cast<unsigned char>(IntAttribute(element, "resistant", 1));
  SetCurrent(0);
  if (!element->firstChild) {
    Append(new TavoDrawList);
    return;
  }
  ReadLayers(element, [this, directory](const TagNode* layer) {
    ReadOverlayLayer(this, layer, directory);
  });
}

void TavoOverlayList::ReadFrom(TagNode* element, const char* directory) {
  if (!element) return;
  for (TagNode* child = element->firstChild; child; child = child->next)
    Append(new TavoOverlay(child, directory, 1));
}

void Template::ReadItems(TagNode* element, const char* directory) {
  if (!element) return;
  ReadObjects(element, 0, directory, [this](DrawObject* object) { AddItem(object); });
}
