// A page: its layers, display list, overlays and template, read, written and printed.
#include "document/TavoPage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/PaperGlobals.h"
#include "base/TagEscapes.h"
#include "base/Zoom.h"
#include "document/Application.h"
#include "document/ContainerReading.h"
#include "document/DrawnPostScript.h"
#include "document/FileRecord.h"
#include "document/PageSelector.h"
#include "document/PostScriptFrame.h"
#include "document/TagFile.h"
#include "document/TagValues.h"
#include "document/TavoOverlayList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "document/ThumbnailPen.h"
#include "document/WrittenPositions.h"
#include "objects/DrawObject.h"
#include "objects/WrittenOnce.h"

namespace {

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

// Every APP child of the page element, wherever it stands: no layer reads
// one as an object.
void ReadApplications(TavoPage* page, const TagNode* element, const char* directory) {
  for (TagNode* child = element->firstChild; child; child = child->next)
    if (Application* application = ReadApp(child, directory))
      page->applications.emplace_back(application);
}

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

const char* Shown(const char* text) { return text ? text : ""; }

DrawObject** LastOf(DrawObject** objects) {
  DrawObject** end = objects;
  while (*end) ++end;
  return end;
}

bool AnyOverlayActive(const TavoOverlayList* overlays) {
  for (ListNode* node = overlays->Head(); node; node = node->next)
    if (node->element && static_cast<TavoOverlay*>(node->element)->active) return true;
  return false;
}

}  // namespace

TavoPage::TavoPage() : TavoPage("Page", 7) {}

TavoPage::TavoPage(const char* pageName, int background) : name(strdup(pageName ? pageName : "")),
                                                           backg(background) {
  counter = 0;
  marked = 0;
  Append(new TavoDrawList);
  SetCurrent(0);
}

TavoPage::TavoPage(TagNode* element, TemplateList* templates, const char* directory)
    : name(strdup("Page")) {
  counter = 0;
  marked = 0;
  ReadFrom(element, templates, directory);
  SetCurrent(0);
}

// An unreadable file leaves a page without layers.
TavoPage::TavoPage(const char* fileName)
    : file(strdup(fileName ? fileName : "")), name(strdup("Page")) {
  counter = 0;
  marked = 0;
  ReadTagFile(file, [this](TagNode* root, const char* directory) {
    ReadFrom(root, nullptr, directory);
  });
  SetCurrent(0);
}

void (*TavoPage::goneHook)(const TavoPage*) = nullptr;

TavoPage::~TavoPage() {
  if (goneHook) goneHook(this);
  applications.clear();
  free(file);
  free(name);
  delete displayList;
}

MessageRecord* TavoPage::Encode(int number, int* length) {
  return EncodeFileRecord(KIND_PAGES, number, file, backg, length);
}

void TavoPage::AddObject(TavoDrawList* layer, DrawObject* object) {
  if (!layer || !object) return;
  layer->Add(object);
  displayList->Insert(object);
}

void TavoPage::AddGroupMembers(TavoDrawList*, DrawObject* group) {
  displayList->InsertMembers(group);
}

void TavoPage::AddCopy(TavoDrawList* layer, DrawObject* copy) {
  if (!layer || !copy) return;
  layer->Add(copy);
  displayList->InsertOnTop(copy);
}

void TavoPage::Draw(float zoom, int dx, int dy, void (*ready)(DrawObject*)) {
  if (pageTemplate) pageTemplate->Draw(zoom, dx, dy);
  displayList->DrawAll(zoom, dx, dy, ready);
}

void TavoPage::ToTop(DrawObject* object) { displayList->ToTop(object); }

void TavoPage::ToBottom(DrawObject* object) { displayList->ToBottom(object); }

std::vector<TavoDrawList*> TavoPage::SelectionLayers(bool overlayCurrentLayer) const {
  std::vector<TavoDrawList*> layers;
  if (TavoDrawList* layer = CurrentLayer()) layers.push_back(layer);
  if (!overlays) return layers;
  for (ListNode* node = overlays->Head(); node; node = node->next) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
    if (!overlay || !overlay->active) continue;
    TavoDrawList* layer = overlayCurrentLayer ? overlay->CurrentLayer() : overlay->Layer(0);
    if (layer) layers.push_back(layer);
  }
  return layers;
}

TavoDrawList* TavoPage::LayerOf(DrawObject* object) {
  if (!object) return nullptr;
  // Every layer counts the nodes that hold each of its objects.
  for (TavoDrawList* layer : SelectionLayers(true))
    if (object->selection.NodesIn(layer) > 0) return layer;
  return nullptr;
}

void TavoPage::DeleteSelected() {
  for (TavoDrawList* layer : SelectionLayers(true)) layer->DeleteSelected();
}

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
  ReadApplications(this, element, directory);
  if (!after || !IsNamed(after, "DOC")) return;
  overlays = new TavoOverlayList;
  overlays->ReadFrom(const_cast<TagNode*>(after), directory);
  displayList->InsertOverlays(overlays);
  overlays->SetCurrent(0);
}

void TavoPage::Write(FILE* out) {
  fprintf(out, "<PAGE backg=%d name=\"", backg);
  // An empty last value reads as a blank, so that is what is written.
  WriteQuotedValue(out, *Shown(name) || pageTemplate ? Shown(name) : " ");
  if (pageTemplate) {
    fputs("\" template=\"", out);
    WriteQuotedValue(out, Shown(pageTemplate->name));
  }
  fputs("\">\n", out);
  // Each object once in the page's file, with its group if it has one.
  WrittenOnce once;
  CollectPageGroupMembers(this, &once.InGroups());
  // The positions written give the stacking order as 1, 2, 3 ... from the
  // bottom.
  NumberWrittenPositions(this);
  WriteLayers(this, out);
  if (overlays) overlays->Write(out);
  for (const auto& application : applications) application->Write(out);
  fprintf(out, "</PAGE>\n");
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
  WritePostScriptFrame(out);
  if (pageTemplate)
    for (DisplayNode* node = pageTemplate->first; node; node = node->next)
      if (node->object) WriteDrawnPostScript(node->object, out);
  for (DisplayNode* node = displayList->first; node; node = node->next)
    if (node->object->visible && node->object->GetType() != TYPE_GROUP)
      node->object->WritePostScript(out);
  std::fputs("showpage\n", out);
}

// Selection, copying and stacking for an interactive whiteboard; the
// receiver does not use them.
DrawObject* TavoPage::ObjectAt(int x, int y) {
  for (DisplayNode* node = displayList->last; node; node = node->prev) {
    DrawObject* object = node->object;
    if (object->visible && object->selection != -1 && object->Contains(x, y)) return object;
  }
  return nullptr;
}

DrawObject* TavoPage::SelectAt(int x, int y) {
  DrawObject* object = ObjectAt(x, y);
  if (object) object->selection = 1;
  return object;
}

int TavoPage::SelectedAt(int x, int y) {
  for (DisplayNode* node = displayList->last; node; node = node->prev)
    if (node->object->selection == 1 && node->object->Contains(x, y)) return 1;
  return 0;
}

int TavoPage::SelectIn(int x1, int y1, int x2, int y2, float zoom) {
  int selected = 0;
  for (TavoDrawList* layer : SelectionLayers(false))
    selected += layer->SelectIn(x1, y1, x2, y2, zoom);
  return selected;
}

void TavoPage::SelectAll() { displayList->SelectAll(); }

int TavoPage::DeselectAll() {
  int sum = 0;
  for (TavoDrawList* layer : SelectionLayers(false)) sum += layer->DeselectAll();
  return sum;
}

int TavoPage::Deselect(DrawObject* object) {
  if (!object) return 0;
  int was = object->selection == 1;
  if (object->selection != -1) object->selection = 0;
  return was;
}

DrawObject** TavoPage::Selected() {
  DrawObject** array = new DrawObject*[displayList->Count() + 1];
  int n = 0;
  for (DisplayNode* node = displayList->first; node; node = node->next)
    if (node->object->selection == 1 && node->object->visible) array[n++] = node->object;
  array[n] = nullptr;
  return array;
}

DrawObject** TavoPage::CopySelected() {
  std::vector<TavoDrawList*> layers = SelectionLayers(false);
  int room = 1;
  for (TavoDrawList* layer : layers) room += layer->Count();
  DrawObject** array = new DrawObject*[room];
  int n = 0;
  for (TavoDrawList* layer : layers) {
    DrawObject** copies = layer->CopySelected();
    for (DrawObject** copy = copies; *copy; ++copy) array[n++] = *copy;
    delete[] copies;
  }
  array[n] = nullptr;
  return array;
}

int TavoPage::PrintableCount() {
  int n = 0;
  for (DisplayNode* node = displayList->first; node; node = node->next)
    if (node->object->visible && node->object->GetType() != TYPE_GROUP) ++n;
  return n;
}

void TavoPage::RemoveObject(TavoDrawList* layer, DrawObject* object) {
  if (layer) layer->Remove(object);
  displayList->Remove(object);
}

void TavoPage::Raise(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = LastOf(objects); p != objects;) displayList->Raise(*--p);
}

void TavoPage::Lower(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = objects; *p; ++p) displayList->Lower(*p);
}

void TavoPage::ToTop(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = objects; *p; ++p) displayList->ToTop(*p);
}

void TavoPage::ToBottom(DrawObject** objects) {
  if (!objects) return;
  for (DrawObject** p = LastOf(objects); p != objects;) displayList->ToBottom(*--p);
}

void TavoPage::DrawHandles(float zoom) { displayList->DrawHandles(zoom); }

void TavoPage::DrawShapes(int dx, int dy, float zoom) { displayList->DrawShapes(dx, dy, zoom); }

// The page selector's part of a page (PageSelector.h).
void TavoPage::DrawOverlaySelector() {
  if (marked && overlays) overlays->DrawSelector();
}

void TavoPage::DrawThumbnailFrame(int x1, int y1, int x2, int y2) {
  using namespace thumbnail_pen;
  const int w = x2 - x1, h = y2 - y1;
  if (!marked) {
    if (overlays) DrawSecondSheet(x1, y1, w, h);
  } else {
    RedLine(x1 - 5, y1 - 10, x2 + 5, y1 - 10);
    RedLine(x1 - 5, y1 - 10, x1 - 5, y2 + 5);
    RedLine(x2 + 5, y1 - 10, x2 + 5, y2 + 5);
    // The bracket reaches down past every overlay thumbnail drawn below.
    int bottom = y2 + 3, previous = y2;
    if (overlays) {
      for (ListNode* node = overlays->Head(); node; node = node->next) {
        TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
        if (!overlay || overlay->active) continue;
        bottom = TruncToInt(static_cast<float>(bottom) +
                            static_cast<float>(DocumentHeight) * OverlayThumbnailScale + 8.0f);
        RedLine(x1 - 5, previous, x1 - 5, bottom + 2);
        RedLine(x2 + 5, previous, x2 + 5, bottom + 2);
        previous = bottom;
      }
      if (AnyOverlayActive(overlays)) DrawSecondSheet(x1, y1, w, h);
    }
    RedLine(x1 - 5, bottom + 2, x2 + 5, bottom + 2);
  }
  FillBox(x1, y1, w, h, backg);
  OutlineBox(x1, y1, w, h);
  FillBox(x1 + 4, y1 - 20, w - 8, 16, marked ? kBlack : kWhite);
  if (!marked) {
    DrawName(name, x1 + 6, y1 - 8, kBlack);
  } else {
    ClipTargets(x1 + 4, y1 - 20, w - 8, 16);
    DrawName(name, x1 + 6, y1 - 8, kWhite);
    UnclipTargets();
  }
}
