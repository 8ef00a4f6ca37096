// Overlay pages: their layers, reading and writing, shown and hidden as a whole.
#include "document/TavoOverlay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/XBox.h"
#include "document/ContainerReading.h"
#include "document/FileRecord.h"
#include "document/TagFile.h"
#include "document/TagValues.h"
#include "document/ThumbnailPen.h"
#include "document/WriteEach.h"
#include "objects/DrawContext.h"
#include "objects/DrawObject.h"
#include "objects/GroupMembership.h"
#include "objects/Targets.h"

namespace {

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

}  // namespace

// One empty layer goes in before SetCurrent(0), so current names an existing layer and
// CurrentLayer() is not null for a new overlay.
TavoOverlay::TavoOverlay(unsigned char resistant) : resistant(resistant) {
  counter = 0;
  marked = 0;
  Append(new TavoDrawList);
  SetCurrent(0);
}

// With a null element ReadFrom returns at once and the overlay has no layers; Layer(0) is then
// null and every method here that checks for a layer does nothing.
TavoOverlay::TavoOverlay(TagNode* element, const char* directory, unsigned char resistant)
    : resistant(resistant) {
  counter = 0;
  marked = 0;
  ReadFrom(element, directory);
  SetCurrent(0);
}

// An unreadable file gives an overlay page without layers.
TavoOverlay::TavoOverlay(const char* fileName, unsigned char resistant)
    : file(strdup(fileName ? fileName : "")), resistant(resistant) {
  counter = 0;
  marked = 0;
  // ReadTagFile hands the parsed root and its directory to the lambda, which fills this overlay
  // through the same ReadFrom used for embedded elements.
  ReadTagFile(file, [this](TagNode* root, const char* directory) { ReadFrom(root, directory); });
  SetCurrent(0);
}

TavoOverlay::~TavoOverlay() { free(file); }

MessageRecord* TavoOverlay::Encode(int number, int* length) {
  // The background is the literal 7, the same value Write puts in its PAGE element, whatever page
  // the overlay belongs to.
  return EncodeFileRecord(KIND_PAGES, number, file, 7, length);
}

// SetShown, DrawShapes and SelectAt work on layer 0, while the hit tests, deletion, copying and
// LayerOf use the current layer; the two differ once current is moved past 0.
void TavoOverlay::SetShown(bool shown) {
  TavoDrawList* layer = Layer(0);
  if (!layer) return;
  // What a deletion hides stays hidden until its undo.
  layer->ForEach([shown](void* element) {
    DrawObject* object = static_cast<DrawObject*>(element);
    if (!shown) object->Hide();
    else if (!DeletionHides(object)) object->Show();
  });
}

void TavoOverlay::DrawShapes(int dx, int dy, float zoom) {
  if (TavoDrawList* layer = Layer(0)) layer->DrawShapes(dx, dy, zoom);
}

DrawObject* TavoOverlay::ObjectAt(int x, int y) {
  TavoDrawList* layer = CurrentLayer();
  return layer ? layer->ObjectAt(x, y) : nullptr;
}

int TavoOverlay::SelectedAt(int x, int y) {
  TavoDrawList* layer = CurrentLayer();
  return layer ? layer->SelectedAt(x, y) : 0;
}

int TavoOverlay::SelectIn(int x1, int y1, int x2, int y2, float zoom) {
  TavoDrawList* layer = CurrentLayer();
  return layer ? layer->SelectIn(x1, y1, x2, y2, zoom) : 0;
}

void TavoOverlay::DeleteSelected() {
  if (TavoDrawList* layer = CurrentLayer()) layer->DeleteSelected();
}

DrawObject** TavoOverlay::CopySelected() {
  TavoDrawList* layer = CurrentLayer();
  if (layer) return layer->CopySelected();
  // Without a current layer the caller still gets a new array holding only the terminator, so it
  // can delete[] it like any other result and a loop over it stops at once.
  DrawObject** none = new DrawObject*[1];
  none[0] = nullptr;
  return none;
}

DrawObject* TavoOverlay::SelectAt(int x, int y) {
  TavoDrawList* layer = Layer(0);
  return layer ? layer->SelectAt(x, y) : nullptr;
}

// Only the current layer is searched; Find compares pointers, so an equal copy held elsewhere does
// not count.
TavoDrawList* TavoOverlay::LayerOf(DrawObject* object) {
  TavoDrawList* layer = CurrentLayer();
  return layer && layer->Find(object) != -1 ? layer : nullptr;
}

void TavoOverlay::RemoveObject(TavoDrawList* layer, DrawObject* object) {
  if (layer) layer->Remove(object);
}

void TavoOverlay::ReadFrom(TagNode* element, const char* directory) {
  if (!element) return;
  // The value goes through unsigned char and Write turns it back through signed char: a file's
  // resistant=-1 is kept as 255 and written again as -1; a missing attribute gives 1.
  resistant = static_cast<unsigned char>(IntAttribute(element, "resistant", 1));
  SetCurrent(0);
  // An element without children still gets one empty layer, so Layer(0) exists after reading.
  if (!element->firstChild) {
    Append(new TavoDrawList);
    return;
  }
  ReadLayers(element, [this, directory](const TagNode* layer) {
    // Layers are appended in file order, so the first layer element becomes layer 0.
    ReadOverlayLayer(this, layer, directory);
  });
}

void TavoOverlay::Write(FILE* out) {
  fprintf(out, "<PAGE backg=%d resistant=%d name=\"preview\">\n", 7,
          static_cast<int>(static_cast<signed char>(resistant)));
  WriteLayers(this, out);
  fprintf(out, "</PAGE>\n");
}

void TavoOverlay::WritePostScript(FILE* out) { WritePostScriptEach<TavoDrawList>(this, out); }

void TavoOverlay::DrawThumbnailFrame(int x1, int y1, int x2, int y2) {
  using namespace thumbnail_pen;
  const int w = x2 - x1, h = y2 - y1;
  if (marked) {
    // The icon stands 15 pixels left of the frame and about mid-height: y1 = 100, h = 60 gives 100
    // + 30 - 5 = 125. The sum is taken in long long before XCoord.
    Pixmap icon = IconPixmap();
    SetDrawFunction(GXcopy);
    ForEachTarget([&](Drawable d, GC gc) {
      XCopyArea(DrawDisplay, icon, d, gc, 0, 0, kIconSize, kIconSize, XCoord(x1 - 15),
                XCoord(static_cast<long long>(y1) + h / 2 - 5));
    });
  }
  // The frame is filled white, not in a page background.
  FillBox(x1, y1, w, h, kWhite);
  OutlineBox(x1, y1, w, h);
}
