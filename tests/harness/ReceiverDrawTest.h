// A handler test on the receiver's drawing area: a fresh document, the
// area and its zoom field, and page 0 current and shown at 100%.
#pragma once
#include "tests/harness/HandlerDocument.h"
// After gtest: X defines macros that clash with its names.
#include <X11/Intrinsic.h>

class ReceiverDrawTest : public HandlerTest {
 protected:
  void SetUp() override;
  // The text typed into the zoom field and its callback run.
  void Zoom(const char* typed);
  // Page 0 current, and the page redrawn whole.
  void ShowFirstPage();

  Widget zoom_ = nullptr;
  Display* display_ = nullptr;
  Window window_ = 0;
};
