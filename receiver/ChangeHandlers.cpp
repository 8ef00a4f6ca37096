// Changes of existing objects: colour, lines, fonts, moves, stacking, added points, copies.
#include "receiver/ChangeHandlers.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "base/Zoom.h"
#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "objects/FreeHand.h"
#include "objects/GroupMembership.h"
#include "objects/Line.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"
#include "receiver/TextHandlers.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// change(page, object) on object n of page p when there is one; then the
// page is redrawn where the object was and is.
template <class Change>
void ChangeObject(TavoPageList* doc, int p, int n, Change change) {
  TavoPage* page = FindOrCreatePage(doc, p);
  if (DrawObject* object = FindObject(page, n)) {
    NoteObject(page, object);
    change(page, object);
    NoteObject(page, object);
  }
  RedrawChanged(page);
}

template <class Kind, class Change>
void ChangeOf(TavoPageList* doc, int p, int n, Change change) {
  ChangeObject(doc, p, n, [&](TavoPage*, DrawObject* object) {
    if (Kind* of = dynamic_cast<Kind*>(object)) change(of);
  });
}

Formel* AsFormel(DrawObject* object) {
  return object->GetType() == TYPE_FORMEL ? dynamic_cast<Formel*>(object) : nullptr;
}

// A formula's parts take the colour, which the formula itself has taken
// already, so that a later re-typesetting keeps it.
void RecolourParts(Formel* formel, int colour) {
  for (int i = 0; i < formel->partCount; ++i) {
    DrawObject* part = formel->parts[i];
    if (Text* text = AsText(part)) {
      for (TextItem* item = text->first; item; item = item->next) item->fcolor = colour;
      text->Layout();
    } else if (ColoredObject* coloured = dynamic_cast<ColoredObject*>(part)) {
      coloured->fcolor = colour;
    }
  }
}

// Item n of a text gets the change, is measured again and the text laid
// out again; a formula gets it and is typeset again. Other objects are left
// alone.
template <class TextChange, class FormelChange>
void ChangeTextFont(TavoPageList* doc, int p, int n, bool redrawAlways, TextChange change,
                    FormelChange formelChange) {
  TavoPage* page = FindOrCreatePage(doc, p);
  DrawObject* object = FindObject(page, n);
  NoteObject(page, object);
  if (Formel* formel = object ? AsFormel(object) : nullptr) {
    formelChange(formel);
    formel->Retypeset();
  } else if (Text* text = object ? AsText(object) : nullptr) {
    if (TextItem* item = FindTextItem(text, n)) {
      change(item);
      item->ComputeMetrics();
    }
    text->Layout();
  }
  NoteObject(page, object);
  if (object || redrawAlways) RedrawChanged(page);
}

}  // namespace

void RaiseObject(TavoPageList* doc, int p, int n) {
  TavoPage* page = FindOrCreatePage(doc, p);
  DrawObject* object = FindObject(page, n);
  if (object) page->ToTop(object);
  RedrawRaised(page, object);
}

void LowerObject(TavoPageList* doc, int p, int n) {
  ChangeObject(doc, p, n, [](TavoPage* page, DrawObject* object) { page->ToBottom(object); });
}

void MoveObject(TavoPageList* doc, int p, int n, int dx, int dy) {
  ChangeObject(doc, p, n, [&](TavoPage*, DrawObject* object) { object->Move(dx, dy); });
}

void SetObjectLineWidth(TavoPageList* doc, int p, int n, int linewidth) {
  ChangeOf<OutLineObject>(doc, p, n, [&](OutLineObject* object) { object->linewidth = linewidth; });
}

void SetObjectLineStyle(TavoPageList* doc, int p, int n, int linestyle) {
  ChangeOf<OutLineObject>(doc, p, n, [&](OutLineObject* object) { object->linestyle = linestyle; });
}

void SetObjectArrowStyle(TavoPageList* doc, int p, int n, int arrowstyle) {
  ChangeOf<Line>(doc, p, n, [&](Line* line) { line->arrowstyle = arrowstyle; });
}

void SetObjectColour(TavoPageList* doc, int p, int n, int colour) {
  ChangeObject(doc, p, n, [&](TavoPage*, DrawObject* object) {
    if (Text* text = AsText(object)) {
      if (TextItem* item = FindTextItem(text, n)) item->fcolor = colour;
      return;
    }
    if (Formel* formel = AsFormel(object)) {
      // Its own colour too, so that a later size or font change keeps it.
      formel->fcolor = colour;
      RecolourParts(formel, colour);
      return;
    }
    // Images have no colour of their own.
    if (object->GetType() == TYPE_IMAGE) return;
    if (ColoredObject* coloured = dynamic_cast<ColoredObject*>(object)) coloured->fcolor = colour;
  });
}

void SetObjectFontSize(TavoPageList* doc, int p, int n, float size) {
  ChangeTextFont(
      doc, p, n, true, [&](TextItem* item) { item->size = size; },
      [&](Formel* formel) { formel->size = size; });
}

void SetObjectFont(TavoPageList* doc, int p, int n, const char* font) {
  ChangeTextFont(
      doc, p, n, false, [&](TextItem* item) { item->font = font; },
      [&](Formel* formel) { formel->font = font; });
}

void AppendPoints(TavoPageList* doc, int p, int n, const float* floats, int length, int, int) {
  TavoPage* page = FindOrCreatePage(doc, p);
  FreeHand* stroke = dynamic_cast<FreeHand*>(FindObject(page, n));
  if (stroke) {
    const int old = stroke->PointCount();
    int added = static_cast<int>(std::min<unsigned>(static_cast<unsigned>(length) / 8, INT_MAX));
    if (added > kMaxStrokePoints - old) {
      // Said once, by the unit that reaches the bound.
      if (old < kMaxStrokePoints)
        std::fprintf(stderr, "tavo: stroke %d holds %d points; further points are dropped\n", n,
                     kMaxStrokePoints);
      added = std::max(0, kMaxStrokePoints - old);
    }
    std::vector<XPoint> points(added);
    for (int i = 0; i < added; ++i)
      points[i] = XPoint{static_cast<short>(TruncToInt(floats[2 * i])),
                         static_cast<short>(TruncToInt(floats[2 * i + 1]))};
    stroke->AppendPoints(points.data(), added);
    if (added) NoteAppendedPoints(page, stroke, old);
  }
  RedrawChanged(page);
}

void DuplicateObject(TavoPageList* doc, int p, int n, int number, int dx, int dy) {
  TavoPage* page = FindOrCreatePage(doc, p);
  DrawObject* object = FindObject(page, n);
  // What a deletion hides (a member found through its group) has nothing
  // to show in a copy.
  if (object && !(!object->visible && DeletionHides(object))) {
    TavoDrawList* layer = page->LayerOf(object);
    if (!layer) layer = page->CurrentLayer();
    TavoObject* clone = layer ? object->Clone() : nullptr;
    if (DrawObject* copy = dynamic_cast<DrawObject*>(clone)) {
      copy->Move(dx, dy);
      copy->number = number;
      // A copy of a group draws through its members, which no layer holds.
      page->AddCopy(layer, copy);
      NoteObject(page, copy);
    } else {
      delete clone;
    }
  }
  RedrawChanged(page);
}
