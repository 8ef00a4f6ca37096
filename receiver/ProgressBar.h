// The small bar over the drawing area's corner that shows how much of a
// document has been read: one pixel of fill per step, hidden between uses.
// Document reads reach it as their ReadProgress.
#pragma once
#include <X11/Intrinsic.h>

#include "document/ReadProgress.h"

class ProgressBar : public ReadProgress {
 public:
  // A hidden bar on the parent, drawn in the given pixel.
  ProgressBar(Widget parent, int x, int y, int width, int height, unsigned long pixel);

  void Show() override;
  // Clears the bar and fills its first n pixels.
  void SetValue(int n) override;
  void Hide() override;

  Widget widget;
  GC gc;
  unsigned long pixel;
  int x, y;
  int width, height;
};
