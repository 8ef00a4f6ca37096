// Reading a document with the receiver's progress bar on the screen: the
// bar is shown and advances while the pages are read, and is hidden again at
// the end.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <X11/Intrinsic.h>

#include <string>
#include <vector>

#include "base/Palette.h"
#include "document/ReadProgress.h"
#include "document/TavoPageList.h"
#include "receiver/AppShell.h"
#include "receiver/Globals.h"
#include "receiver/ProgressBar.h"
#include "tests/harness/Child.h"
#include "tests/harness/InProcessShell.h"
#include "tests/harness/Pixels.h"

namespace {

int MapState(Widget widget) {
  XWindowAttributes attributes;
  XGetWindowAttributes(XtDisplay(widget), XtWindow(widget), &attributes);
  return attributes.map_state;
}

// The bar as the reader drives it, looked at on the screen each time the
// reader reports: whether it is up, and how many of its columns are red.
class WatchedBar : public ProgressBar {
 public:
  using ProgressBar::ProgressBar;
  void Show() override {
    ProgressBar::Show();
    XSync(XtDisplay(widget), False);
    seen.push_back(Look("show"));
  }
  void SetValue(int n) override {
    ProgressBar::SetValue(n);
    XSync(XtDisplay(widget), False);
    seen.push_back(Look("value"));
  }
  std::string Look(const char* when) {
    if (MapState(widget) != IsViewable) return std::string(when) + ": not on the screen";
    int red = CountPixels(XtDisplay(widget), XtWindow(widget), 0, 0, width, height, pixel);
    return std::string(when) + ": " + std::to_string(red / height) + " red";
  }
  std::vector<std::string> seen;
};

TEST(DocumentProgressTest, TheBarIsShownAndAdvancedWhileReadingAndHiddenAfter) {
  ShowTestShell();
  WatchedBar bar(TestAppShell()->form, 45, 40, 100, 20, PixelTable[1]);
  ServePending();
  TheProgressBar = &bar;
  TheReadProgress = &bar;
  std::string dir = MakeTempDir("progress");
  WriteFile(dir + "/three.wb", "<DOC><PAGE></PAGE><PAGE></PAGE><PAGE></PAGE></DOC>");
  WriteFile(dir + "/one.wb", "<DOC><PAGE name=\"only\"></PAGE></DOC>");
  struct Case {
    const char* name;
    int pages;
    std::vector<std::string> seen;  // while it is read
  } cases[] = {
      // Each page fills its share of the bar before it is read.
      {"/three.wb", 3, {"show: 0 red", "value: 33 red", "value: 66 red", "value: 100 red"}},
      // A single page shows the bar without a step.
      {"/one.wb", 1, {"show: 0 red"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar.seen.clear();
    TavoPageList document;
    document.Load((dir + c.name).c_str());
    EXPECT_EQ(bar.seen, c.seen);
    ServePending();
    XSync(XtDisplay(bar.widget), False);
    EXPECT_EQ(MapState(bar.widget), IsUnmapped) << "hidden after the read";
    EXPECT_EQ(document.Count(), c.pages);
  }
  TheProgressBar = nullptr;
  TheReadProgress = nullptr;
}

}  // namespace
