// The receiver's main window built inside the test process, for tests that
// call receiver code directly, and a way to drive its modal dialogs with
// xdotool from inside their own event loops.
#pragma once
#include <X11/Intrinsic.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/harness/Child.h"

class AppShell;

// The one AppShell of the test binary on the test display (palette
// allocated), made at the first call.
AppShell* TestAppShell();
// Pops the shell up and serves events until its window is viewable.
void ShowTestShell();
// Serves events until the widget's window is viewable; false after timeout_ms.
bool WaitViewable(Widget widget, int timeout_ms = 10000);
// Serves the events that are already queued.
void ServePending();

// Runs xdotool commands, one after the other, once the target widget of a
// dialog is on the screen, from a timer that the dialog's nested loop
// serves. When no answer came within guard_ms the fallback runs, so that a
// broken dialog fails the test instead of hanging it.
class DialogDriver {
 public:
  using Args = std::function<std::vector<std::vector<std::string>>()>;
  DialogDriver(std::function<Widget()> target, Args args, std::function<void()> fallback,
               int guard_ms = 30000);
  ~DialogDriver();
  // True when every command ran and ended well and the fallback was not needed.
  bool Finish();

 private:
  static void Poll(XtPointer self, XtIntervalId* id);
  static void Guard(XtPointer self, XtIntervalId* id);

  std::function<Widget()> target_;
  Args args_;
  std::function<void()> fallback_;
  XtIntervalId poll_ = 0, guard_ = 0;
  bool started_ = false, fell_back_ = false;
  int attempts_ = 0, idle_polls_ = 0;
  ChildProcess tool_;
};

// xdotool arguments: move onto a widget or gadget, 5 pixels into it; and
// the same followed by a click.
std::vector<std::string> MoveOntoArgs(Widget widget);
std::vector<std::string> ClickWidgetArgs(Widget widget);
