// Every drawing request goes to the window and then to the backing pixmap,
// each only while that target is set.
#pragma once
#include "objects/DrawContext.h"

template <class Request>
void ForEachTarget(Request request) {
  if (DrawWindow) request(static_cast<Drawable>(DrawWindow), DrawWindowGC);
  if (DrawPixmap) request(static_cast<Drawable>(DrawPixmap), DrawPixmapGC);
}
