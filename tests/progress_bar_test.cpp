/*
 * Checks that a ProgressBar made on the test shell's form stays unmapped until Show, takes its
 * given 100 by 20 size with a 2-pixel border once viewable, fills one full-height column per
 * percent from the left, clamps values outside 0 to 100, and unmaps again on Hide.
 */
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <X11/Intrinsic.h>

#include "base/Palette.h"
#include "receiver/AppShell.h"
#include "receiver/ProgressBar.h"
#include "tests/harness/InProcessShell.h"
#include "tests/harness/Pixels.h"

namespace {

int MapState(Widget widget) {
  XWindowAttributes attributes;
  XGetWindowAttributes(XtDisplay(widget), XtWindow(widget), &attributes);
  return attributes.map_state;
}

TEST(ProgressBarTest, HiddenUntilShownAndFillsOnePixelPerPercent) {
  ShowTestShell();
  AppShell* app = TestAppShell();
  ProgressBar bar(app->form, 45, 40, 100, 20, PixelTable[1]);
  EXPECT_STREQ(XtName(bar.widget), "ProgressBar");
  ServePending();
  EXPECT_EQ(MapState(bar.widget), IsUnmapped);

  bar.Show();
  ASSERT_TRUE(WaitViewable(bar.widget));
  Display* display = XtDisplay(bar.widget);
  Window window = XtWindow(bar.widget);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  EXPECT_EQ(attributes.width, 100);
  EXPECT_EQ(attributes.height, 20);
  EXPECT_EQ(attributes.border_width, 2);

  struct Case {
    int value, red;
  } cases[] = {{0, 0}, {37, 37}, {100, 100}, {37, 37}, {-5, 0}, {250, 100}};
  for (const Case& c : cases) {
    bar.SetValue(c.value);
    // Each filled column is 20 pixels high, so value 37 gives 37 * 20 = 740 fill pixels in the
    // window.
    EXPECT_EQ(CountPixels(display, window, 0, 0, 100, 20, PixelTable[1]), c.red * 20)
        << "value " << c.value;
    if (c.red > 0) {
      EXPECT_EQ(CountPixels(display, window, 0, 0, c.red, 20, PixelTable[1]), c.red * 20)
          << "the red part is on the left, value " << c.value;
    }
    EXPECT_EQ(CountPixels(display, window, 0, 0, 100, 20, PixelTable[7]), (100 - c.red) * 20)
        << "the rest is white, value " << c.value;
  }

  bar.Hide();
  ServePending();
  EXPECT_EQ(MapState(bar.widget), IsUnmapped);
}

}  // namespace
