// Overlay pages: transparent sheets of layers that belong to one page. Their
// objects also stand in the page's display list, hidden until the overlay is
// shown (active).
#pragma once
#include "document/TavoDrawList.h"
#include "document/TavoList.h"

class DrawObject;
struct TagNode;

class TavoOverlay : public TavoList {
 public:
  TavoOverlay(TagNode* element, const char* directory, unsigned char resistant);
  TavoOverlay(const char* fileName, unsigned char resistant);
  explicit TavoOverlay(unsigned char resistant);  // one empty layer
  ~TavoOverlay() override;

  int GetType() override { return TYPE_OVERLAY; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int number, int* length) override;

  void ReadFrom(TagNode* element, const char* directory);
  TavoDrawList* Layer(int position) const { return static_cast<TavoDrawList*>(At(position)); }
  TavoDrawList* CurrentLayer() const { return Layer(current); }

  void SetShown(bool shown);  // shows or hides every object of layer 0
  void DrawShapes(int dx, int dy, float zoom);
  DrawObject* ObjectAt(int x, int y);
  int SelectedAt(int x, int y);
  int SelectIn(int x1, int y1, int x2, int y2, float zoom);
  void DeleteSelected();
  DrawObject** CopySelected();
  DrawObject* SelectAt(int x, int y);
  TavoDrawList* LayerOf(DrawObject* object);
  void RemoveObject(TavoDrawList* layer, DrawObject* object);
  // The page selector: the thumbnail's frame, with the arrow when current.
  void DrawThumbnailFrame(int x1, int y1, int x2, int y2);

  char* file = nullptr;  // null when read as an element of a document
  unsigned char resistant = 1;
  int active = 0;  // 1 while shown, merged with its page
};

class TavoOverlayList : public TavoList {
 public:
  TavoOverlayList();
  // Destroys layer 0 of every overlay page (its nodes, not its objects).
  ~TavoOverlayList() override;

  int GetType() override { return TYPE_OVERLAY_LIST; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  virtual void DrawSelector();
  void SetCurrent(int position) override;
  virtual void UnmarkAll();

  void ReadFrom(TagNode* element, const char* directory);
  TavoOverlay* Overlay(int position) const { return static_cast<TavoOverlay*>(At(position)); }
  // The first layer node of the current overlay page, or null.
  ListNode* CurrentLayerNodes() const {
    TavoOverlay* overlay = Overlay(current);
    return overlay ? overlay->Head() : nullptr;
  }
};
