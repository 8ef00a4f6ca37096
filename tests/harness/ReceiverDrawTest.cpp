/*
 * Prepares each receiver draw test on the shared drawing area: the field is reset to 100% and a
 * page command for page 0 is sent.
 */
#include "tests/harness/ReceiverDrawTest.h"

#include <Xm/TextF.h>

#include "receiver/ZoomControl.h"
#include "tests/harness/ReceiverArea.h"
#include "tests/harness/Units.h"

void ReceiverDrawTest::SetUp() {
  zoom_ = ReceiverZoomField();
  ZoomField = zoom_;
  HandlerTest::SetUp();
  display_ = XtDisplay(DrawingAreaWidget);
  window_ = XtWindow(DrawingAreaWidget);
  XmTextFieldSetString(zoom_, const_cast<char*>("100%"));
  ShowFirstPage();
}

void ReceiverDrawTest::Zoom(const char* typed) {
  XmTextFieldSetString(zoom_, const_cast<char*>(typed));
  // Calling ZoomCB directly applies the typed text as if the callback had fired.
  ZoomCB(zoom_, nullptr, nullptr);
}

// The zoom redraws the current page.
void ReceiverDrawTest::ShowFirstPage() { SendUnit(UnitOf(36, KIND_PAGE_COMMAND, 0, 21, 0)); }
