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
