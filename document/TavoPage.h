// One whiteboard page of 1280 x 1024 pixels: its layers (the list's
// elements), the display list that orders everything drawn on it, its
// overlay pages, an optional template, a name and a background colour.
#pragma once
#include <memory>
#include <vector>

#include "document/DisplayList.h"
#include "document/TavoDrawList.h"
#include "document/TavoList.h"

class Application;
class DrawObject;
class TavoOverlayList;
struct Template;
struct TemplateList;
struct TagNode;

class TavoPage : public TavoList {
 public:
  // Called with each page as it is destroyed (null: none), so that what
  // remembers a page, such as the one on the screen, can forget it.
  static void (*goneHook)(const TavoPage* page);

  TavoPage();  // name "Page", background 7, one empty layer
  TavoPage(TagNode* element, TemplateList* templates, const char* directory);
  explicit TavoPage(const char* fileName);
  TavoPage(const char* name, int backg);
  // Releases the strings, the applications and the display list's nodes;
  // objects, layers and overlay pages may still be remembered elsewhere and
  // stay.
  ~TavoPage() override;

  int GetType() override { return TYPE_PAGE; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  // One PostScript page, the ordinal-th of its file (from 1).
  void WritePostScriptPage(FILE* out, int ordinal);
  MessageRecord* Encode(int number, int* length) override;

  void ReadFrom(TagNode* element, TemplateList* templates, const char* directory);
  TavoDrawList* Layer(int position) const { return static_cast<TavoDrawList*>(At(position)); }
  TavoDrawList* CurrentLayer() const { return Layer(current); }

  // Used by the receiver.
  void AddObject(TavoDrawList* layer, DrawObject* object);
  void AddGroupMembers(TavoDrawList* layer, DrawObject* group);
  // A copy, and what it holds, on top of the page.
  void AddCopy(TavoDrawList* layer, DrawObject* copy);
  // The template, then the display list (`ready` as DisplayList::DrawAll).
  void Draw(float zoom, int dx, int dy, void (*ready)(DrawObject*) = nullptr);
  void ToTop(DrawObject* object);
  void ToBottom(DrawObject* object);
  TavoDrawList* LayerOf(DrawObject* object);
  void DeleteSelected();

  // Selection and copying for an interactive whiteboard.
  DrawObject* ObjectAt(int x, int y);
  DrawObject* SelectAt(int x, int y);
  int SelectedAt(int x, int y);
  int SelectIn(int x1, int y1, int x2, int y2, float zoom);
  void SelectAll();
  int DeselectAll();
  int Deselect(DrawObject* object);
  // New null-terminated arrays that the caller deletes.
  DrawObject** Selected();
  DrawObject** CopySelected();
  int PrintableCount();
  // Takes the object out of the layer and destroys it.
  void RemoveObject(TavoDrawList* layer, DrawObject* object);
  // For null-terminated arrays of objects.
  void Raise(DrawObject** objects);
  void Lower(DrawObject** objects);
  void ToTop(DrawObject** objects);
  void ToBottom(DrawObject** objects);
  void DrawHandles(float zoom);
  void DrawShapes(int dx, int dy, float zoom);

  // The page selector: the frame, background, title bar and name of the
  // page's thumbnail with the outer box given; the overlay thumbnails.
  void DrawThumbnailFrame(int x1, int y1, int x2, int y2);
  void DrawOverlaySelector();

  char* file = nullptr;
  char* name = nullptr;
  int backg = 7;
  TavoOverlayList* overlays = nullptr;  // owned
  Template* pageTemplate = nullptr;     // owned by the document's template list
  DisplayList* displayList = new DisplayList;
  // The programs that belong to the page, as its file names them (APP
  // elements after its layers and overlay pages); never started here.
  std::vector<std::unique_ptr<Application>> applications;

  // The layers that the page's selection works on: the current layer, then
  // the current layer or layer 0 of every active overlay page.
  std::vector<TavoDrawList*> SelectionLayers(bool overlayCurrentLayer) const;
};
