#include "receiver/MediaHandlers.h"

#include <cstring>

#include "base/Zoom.h"
#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/ImageObj.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"
#include "receiver/UnitFiles.h"
#include "receiver/ZoomControl.h"
#include "text/Formel.h"

namespace {

// Adds the object to page p's current layer and draws it; an object that
// has no layer to go to is not kept.
void AddAndDraw(TavoPage* page, DrawObject* object) {
  TavoDrawList* layer = page->CurrentLayer();
  if (!layer) {
    delete object;
    return;
  }
  page->AddObject(layer, object);
  DrawObjectNow(page, object);
}

}  // namespace

void CreateImage(const char* name, int p, int n, int x1, int y1, int x2, int y2) {
  if (!ReadableUnitFile(name) || !TheDocument) return;
  TavoPage* page = FindOrCreatePage(TheDocument, p);
  if (!page->CurrentLayer()) return;
  ImageObj* image = new ImageObj(name, x1, y1, n, x2 - x1, y2 - y1, 1.0f);
  // Rendered at the zoom, as the zoom field renders every image.
  if (TheDocument->zoom != 1.0f) ZoomObject(image);
  AddAndDraw(page, image);
}

void CreateFormel(TavoPageList* doc, int p, int n, int x, int y, const char* formula,
                  const char* font, float size, int colour) {
  TavoPage* page = FindOrCreatePage(doc, p);
  if (!page->CurrentLayer()) return;
  // An estimate that the layout replaces; a size from the network must not
  // overflow it.
  const int whole = TruncToInt(size);
  const unsigned width =
      (static_cast<unsigned>(std::strlen(formula)) * static_cast<unsigned>(whole)) >> 1;
  const int height = SaturateInt(static_cast<long long>(whole) * 2);
  AddAndDraw(page,
             new Formel(x, y, static_cast<int>(width), height, colour, formula, size, font, n));
}
