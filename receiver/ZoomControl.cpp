#include "receiver/ZoomControl.h"

#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>

#include "base/Zoom.h"
#include "document/DisplayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "objects/ImageObj.h"
#include "receiver/Globals.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"
#include "text/Text.h"
#include "text/TextItem.h"

void ZoomText(Text* text, float zoom) {
  if (DrawingAreaWidget) {
    DrawDisplay = XtDisplay(DrawingAreaWidget);
    DrawWindow = XtWindow(DrawingAreaWidget);
  }
  for (TextItem* item = text->first; item; item = item->next) {
    item->scale = zoom;
    // The font for size x zoom and its per-character maximum bounds.
    item->ComputeMetrics();
  }
  text->Layout();
}

void ZoomObject(DrawObject* object) {
  if (!object || !TheDocument) return;
  const float zoom = TheDocument->zoom;
  if (object->GetType() == TYPE_IMAGE) {
    if (ImageObj* image = dynamic_cast<ImageObj*>(object)) {
      image->scale = zoom;
      image->Reload(TruncToInt(static_cast<float>(image->width) * zoom),
                    TruncToInt(static_cast<float>(image->height) * zoom));
    }
    return;
  }
  if (object->GetType() == TYPE_TEXT) {
    if (Text* text = dynamic_cast<Text*>(object)) {
      ZoomText(text, zoom);
      text->scale = zoom;
    }
  }
}

namespace {
// The redraw draws on the pixmap only: the window that measuring a text
// aims at is not drawn on.
void ZoomWhileDrawn(DrawObject* object) {
  const Window drawn = DrawWindow;
  ZoomObject(object);
  DrawWindow = drawn;
}
}  // namespace

Widget ZoomField = nullptr;

void ShowZoomPercent(Widget field, int percent) {
  if (!field) return;
  char value[16];
  std::snprintf(value, sizeof value, "%d%%", percent);
  XmTextFieldSetString(field, value);
}

void ZoomCB(Widget widget, XtPointer, XtPointer) {
  char* typed = XmTextFieldGetString(widget);
  const int percent = typed ? std::atoi(typed) : 0;
  // No part draws at a negative factor: such a text is refused like 0.
  if (percent > 0 && TheDocument) {
    const float zoom = static_cast<float>(percent / 100.0);
    TheDocument->zoom = zoom;
    // The page shown first, each object measured as it is drawn; the rest
    // while the server draws it.
    TavoPage* current = TheDocument->CurrentPage();
    RezoomExtents(current, zoom);
    RedrawPage(current, ZoomWhileDrawn);
    for (ListNode* node = TheDocument->Head(); node; node = node->next) {
      TavoPage* page = static_cast<TavoPage*>(node->element);
      if (!page || page == current) continue;
      for (DisplayNode* shown = page->displayList->first; shown; shown = shown->next)
        ZoomObject(shown->object);
      RezoomExtents(page, zoom);
    }
    RelocateShownPage();
    ShowZoomPercent(widget, percent);
  }
  XtFree(typed);
}
