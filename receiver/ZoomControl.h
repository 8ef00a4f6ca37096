// The Zoom field: the document-wide zoom factor, the re-scaling of images
// and texts that goes with it, and the redraw of the current page.
#pragma once
#include <X11/Intrinsic.h>

class DrawObject;
class Text;

// The field's activate callback. A text that does not start with a
// positive number changes nothing; otherwise the field shows "%d%%".
void ZoomCB(Widget widget, XtPointer client_data, XtPointer call_data);
// The Zoom field, set at start-up; null before.
extern Widget ZoomField;
// Shows "%d%%" of the percentage in the field (none: nothing).
void ShowZoomPercent(Widget field, int percent);
// Re-scales one display-list object (images and texts) to the document's
// zoom factor.
void ZoomObject(DrawObject* object);
// Fonts and measures of every item of the text for the zoom factor, then
// its layout.
void ZoomText(Text* text, float zoom);
