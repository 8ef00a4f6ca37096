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
    TheDocument->zoom = static_cast<float>(percent / 100.0);
    for (ListNode* node = TheDocument->Head(); node; node = node->next) {
      TavoPage* page = static_cast<TavoPage*>(node->element);
      if (!page) continue;
      for (DisplayNode* shown = page->displayList->first; shown; shown = shown->next)
        ZoomObject(shown->object);
      ForgetExtents(page);
    }
    ShowZoomPercent(widget, percent);
    RedrawPage(TheDocument->CurrentPage());
  }
  XtFree(typed);
}
