// Reading a document with the receiver's progress bar on the screen: the
// bar is shown while the pages are read and hidden again at the end.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <X11/Intrinsic.h>

#include <string>

#include "base/Palette.h"
#include "document/ReadProgress.h"
#include "document/TavoPageList.h"
#include "receiver/AppShell.h"
#include "receiver/Globals.h"
#include "receiver/ProgressBar.h"
#include "tests/harness/Child.h"
#include "tests/harness/InProcessShell.h"

namespace {

int MapState(Widget widget) {
  XWindowAttributes attributes;
  XGetWindowAttributes(XtDisplay(widget), XtWindow(widget), &attributes);
  return attributes.map_state;
}

TEST(DocumentProgressTest, TheBarIsHiddenAfterReading) {
  ShowTestShell();
  ProgressBar bar(TestAppShell()->form, 45, 40, 100, 20, PixelTable[1]);
  ServePending();
  TheProgressBar = &bar;
  TheReadProgress = &bar;
  std::string dir = MakeTempDir("progress");
  WriteFile(dir + "/three.wb", "<DOC><PAGE></PAGE><PAGE></PAGE><PAGE></PAGE></DOC>");
  WriteFile(dir + "/one.wb", "<DOC><PAGE name=\"only\"></PAGE></DOC>");
  for (const char* name : {"/three.wb", "/one.wb"}) {
    SCOPED_TRACE(name);
    TavoPageList document;
    document.Load((dir + name).c_str());
    ServePending();
    EXPECT_EQ(MapState(bar.widget), IsUnmapped);
    EXPECT_EQ(document.Count(), name[1] == 't' ? 3 : 1);
  }
  TheProgressBar = nullptr;
  TheReadProgress = nullptr;
}

}  // namespace
