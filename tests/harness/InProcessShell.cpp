#include "tests/harness/InProcessShell.h"

#include <unistd.h>

#include <X11/StringDefs.h>

#include "receiver/AppShell.h"
#include "tests/harness/XServer.h"

AppShell* TestAppShell() {
  static AppShell* shell = [] {
    TestDisplayName();  // sets DISPLAY for the toolkit
    static char name[] = "tavo";
    static char* argv[] = {name, nullptr};
    return new AppShell(1, argv, 612, 792, 1);
  }();
  return shell;
}

void ServePending() {
  XtAppContext app = TestAppShell()->appContext;
  XSync(XtDisplay(TestAppShell()->shell), False);
  while (XtAppPending(app)) XtAppProcessEvent(app, XtIMAll);
}

// Gadgets (the dialogs' buttons) draw in their parent's window.
static bool Viewable(Widget widget) {
  if (!widget || !XtIsRealized(widget)) return false;
  if (!XtIsShell(widget) && !XtIsManaged(widget)) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(XtDisplayOfObject(widget), XtWindowOfObject(widget),
                              &attributes) &&
         attributes.map_state == IsViewable;
}

bool WaitViewable(Widget widget, int timeout_ms) {
  for (int waited = 0; !Viewable(widget); waited += 10) {
    if (waited >= timeout_ms) return false;
    ServePending();
    usleep(10000);
  }
  ServePending();
  return true;
}

void ShowTestShell() {
  AppShell* app = TestAppShell();
  XtPopup(app->shell, XtGrabNone);
  WaitViewable(app->shell);
}

DialogDriver::DialogDriver(std::function<Widget()> target, Args args,
                           std::function<void()> fallback, int guard_ms)
    : target_(std::move(target)), args_(std::move(args)), fallback_(std::move(fallback)) {
  XtAppContext app = TestAppShell()->appContext;
  poll_ = XtAppAddTimeOut(app, 20, Poll, this);
  guard_ = XtAppAddTimeOut(app, guard_ms, Guard, this);
}

DialogDriver::~DialogDriver() {
  if (poll_) XtRemoveTimeOut(poll_);
  if (guard_) XtRemoveTimeOut(guard_);
}

void DialogDriver::Poll(XtPointer self, XtIntervalId*) {
  auto* driver = static_cast<DialogDriver*>(self);
  XtAppContext app = TestAppShell()->appContext;
  driver->poll_ = 0;
  if (!Viewable(driver->target_())) {
    // Not up yet, or answered: only the first case needs another look.
    if (!driver->started_) driver->poll_ = XtAppAddTimeOut(app, 20, Poll, self);
    return;
  }
  // Still up a while after the commands ended: on a loaded machine an event
  // can reach a dialog before it takes input, so the commands run again.
  constexpr int kRetryPolls = 15, kMaxAttempts = 5;
  if (driver->started_ && (driver->tool_.Running() || ++driver->idle_polls_ < kRetryPolls ||
                           driver->attempts_ >= kMaxAttempts)) {
    driver->poll_ = XtAppAddTimeOut(app, 100, Poll, self);
    return;
  }
  // One shell runs the commands in order without blocking the dialog's loop.
  std::string script;
  for (const std::vector<std::string>& command : driver->args_()) {
    script += script.empty() ? "xdotool" : " && xdotool";
    for (const std::string& arg : command) script += " '" + arg + "'";
  }
  driver->tool_.Wait(0);
  driver->started_ = driver->tool_.Start({"sh", "-c", script}, MakeTempDir("dialog"),
                                         {"DISPLAY=" + TestDisplayName()});
  driver->attempts_++;
  driver->idle_polls_ = 0;
  driver->poll_ = XtAppAddTimeOut(app, 100, Poll, self);
}

void DialogDriver::Guard(XtPointer self, XtIntervalId*) {
  auto* driver = static_cast<DialogDriver*>(self);
  driver->guard_ = 0;
  driver->fell_back_ = true;
  driver->fallback_();
}

bool DialogDriver::Finish() {
  bool ok = started_ && tool_.Wait(10000) == 0 && !fell_back_;
  if (guard_) XtRemoveTimeOut(guard_);
  guard_ = 0;
  return ok;
}

std::vector<std::string> MoveOntoArgs(Widget widget) {
  Position x = 0, y = 0;
  if (!XtIsWidget(widget)) XtVaGetValues(widget, XtNx, &x, XtNy, &y, nullptr);
  // No --sync: it waits long when the pointer is already there, and the
  // server keeps the order of the moves and clicks anyway.
  return {"mousemove", "--window", std::to_string(XtWindowOfObject(widget)),
          std::to_string(x + 5), std::to_string(y + 5)};
}

std::vector<std::string> ClickWidgetArgs(Widget widget) {
  std::vector<std::string> args = MoveOntoArgs(widget);
  args.insert(args.end(), {"click", "1"});
  return args;
}
