#include "receiver/BoxHandlers.h"

#include <utility>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDisplay.h"

namespace {

// Where a new object goes: the current layer of page p. A page read from a
// file without layers has none, and then nothing is made.
bool TargetOf(TavoPageList* doc, int p, TavoPage** page, TavoDrawList** layer) {
  *page = FindOrCreatePage(doc, p);
  *layer = (*page)->CurrentLayer();
  return *layer != nullptr;
}

// Makes the shape from the ordered box (x, y, width, height, then the
// further arguments and the number), adds it and draws it at once.
template <class Shape, class... Rest>
void CreateBox(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2, Rest... rest) {
  TavoPage* page;
  TavoDrawList* layer;
  if (!TargetOf(doc, p, &page, &layer)) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  Shape* shape = new Shape(x1, y1, x2 - x1, y2 - y1, rest..., n);
  page->AddObject(layer, shape);
  DrawObjectNow(page, shape);
}

}  // namespace

void CreateFilledRect(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                      int fcolor) {
  CreateBox<FilledRect>(doc, p, n, x1, y1, x2, y2, fcolor);
}

void CreateOutLineRect(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                       int fcolor, int linewidth, int linestyle) {
  CreateBox<OutLineRect>(doc, p, n, x1, y1, x2, y2, fcolor, linewidth, linestyle);
}

void CreateFilledCirc(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                      int fcolor) {
  CreateBox<FilledCirc>(doc, p, n, x1, y1, x2, y2, fcolor);
}

void CreateOutLineCirc(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                       int fcolor, int linewidth, int linestyle) {
  CreateBox<OutLineCirc>(doc, p, n, x1, y1, x2, y2, fcolor, linewidth, linestyle);
}
