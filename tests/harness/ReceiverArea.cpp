/*
 * Builds the receiver's zoom field and drawing area on the in-process test shell once per process;
 * the field is cached in a static, so later calls return it without building anything again.
 */
#include "tests/harness/ReceiverArea.h"

#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include "objects/DrawContext.h"
#include "receiver/AppShell.h"
#include "receiver/Globals.h"
#include "receiver/PageDisplay.h"
#include "receiver/ZoomControl.h"
#include "tests/harness/InProcessShell.h"

Widget ReceiverZoomField() {
  static Widget zoom = nullptr;
  if (zoom) return zoom;
  AppShell* app = TestAppShell();
  zoom = app->CreateTextField("Zoom", ZoomCB, 100, 0, 70, 35);
  XmTextFieldSetString(zoom, const_cast<char*>("100%"));
  Widget scrolled = nullptr;
  DrawingAreaWidget = app->CreateDrawingArea(&scrolled, kPageWidth, kPageHeight, zoom);
  XtAddCallback(DrawingAreaWidget, XmNexposeCallback, ExposeCB, nullptr);
  CreateBackingPixmap(DrawingAreaWidget);
  XtVaSetValues(app->shell, XmNwidth, kPageWidth + 60, XmNheight, kPageHeight + 100, nullptr);
  ShowTestShell();
  // The area must be viewable before its window goes to the draw context, since XtWindow has no
  // window before the widget is realized.
  WaitViewable(DrawingAreaWidget);
  SetDrawTarget(XtDisplay(DrawingAreaWidget), XtWindow(DrawingAreaWidget));
  return zoom;
}
