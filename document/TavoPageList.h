// The document: its pages (the list's elements) with the current page, the
// templates that pages lie on, the telepointer, the file name and the zoom
// factor at which the current page is shown.
#pragma once
#include "document/TavoList.h"

class TavoDrawList;
class TavoPage;
class TavoPointer;
struct TagNode;
struct TemplateList;

class TavoPageList : public TavoList {
 public:
  TavoPageList();  // "unnamed.wb" with one default page, numbered 0
  explicit TavoPageList(const char* fileName);
  // Destroys the objects of layer 0 of every page and overlay page, each
  // object once and every group before its members, and releases those
  // layers' nodes. Everything else may still be remembered by the receiver
  // (deleted objects and their layers) and stays.
  ~TavoPageList() override;

  int GetType() override { return TYPE_PAGE_LIST; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int number, int* length) override;
  virtual void DrawSelector();
  virtual void DrawCurrentPage();
  void SetCurrent(int position) override;
  virtual void UnmarkAll();
  virtual void ReadFrom(TagNode* element, const char* directory);

  void Load(const char* fileName);
  TavoPage* Page(int position) const { return static_cast<TavoPage*>(At(position)); }
  TavoPage* CurrentPage() const { return Page(current); }
  // The current layer of the current page; null without one.
  TavoDrawList* CurrentLayer() const;
  // Puts the layer (a new empty one when null) in place of the current
  // page's current layer and returns the layer taken out.
  TavoDrawList* ReplaceCurrentLayer(TavoDrawList* layer);

  TemplateList* templates = nullptr;  // owned, never null
  TavoPointer* pointer = nullptr;     // owned, hidden at first
  char* file = nullptr;
  float zoom = 1.0f;
};
