/*
 * Tests the shell's modal prompt, its question and its inform dialog in process. Each Drive helper
 * opens a dialog through TestAppShell and lets a DialogDriver act on it: xdotool actions for the
 * prompt, or a click on one button for the question. Each driver also gets a function that ends
 * the dialog without a click. Answers are checked together with widget state read back from the
 * toolkit: which buttons are managed, their labels, the default button, and the shell's title and
 * mapping. PromptDialog, QuestionDialog, PromptAnswer and QuestionAnswer are globals shared with
 * the code under test, so later tests see the widgets that earlier ones made.
 */
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Xm.h>
#include <unistd.h>

#include <string>

#include "receiver/AppShell.h"
#include "receiver/Dialogs.h"
#include "tests/harness/InProcessShell.h"
#include "tests/harness/Pixels.h"

namespace {

using Commands = std::vector<std::vector<std::string>>;

// Gives null until the first prompt has created PromptDialog, so a caller can ask before the
// dialog exists.
Widget PromptChild(unsigned char child) {
  return PromptDialog ? XmSelectionBoxGetChild(PromptDialog, child) : nullptr;
}
Widget QuestionChild(unsigned char child) {
  return QuestionDialog ? XmMessageBoxGetChild(QuestionDialog, child) : nullptr;
}

// Runs the cancel callbacks directly with a cancel reason, as a press of the Cancel button would,
// without going through the X server.
void CancelPrompt() {
  XmAnyCallbackStruct cbs{XmCR_CANCEL, nullptr};
  XtCallCallbacks(PromptDialog, XmNcancelCallback, &cbs);
}
// -1 is none of the answers 1, 2 and 3 that the buttons give in the tests below.
void AbandonQuestion() { QuestionAnswer = -1; }

// Opens the prompt and lets xdotool answer it with the given actions.
std::string DrivePrompt(const char* title, const char* initial,
                        const DialogDriver::Args& actions) {
  // The first function names the widget the driver works on. CancelPrompt ends the prompt without
  // xdotool.
  DialogDriver driver([] { return PromptChild(XmDIALOG_OK_BUTTON); }, actions, CancelPrompt);
  // Prompt waits in its own event loop until it is answered, and the driver acts during that wait.
  std::string answer =
      TestAppShell()->Prompt(title, "ERROR!\n\nkrt not found!\n", initial);
  // Finish is checked only after Prompt has returned, because the driver's work happens while
  // Prompt waits.
  EXPECT_TRUE(driver.Finish());
  return answer;
}

// button is the XmDIALOG child to click. default_button picks the default button: the tests read
// back OK for 1 and Help for 3.
int DriveQuestion(unsigned char button, const char* ok, const char* cancel, const char* help,
                  int default_button = 1) {
  // button is captured by value, so both functions still hold it when the driver calls them after
  // this frame has gone on into Ask.
  DialogDriver driver([button] { return QuestionChild(button); },
                      [button] { return Commands{ClickWidgetArgs(QuestionChild(button))}; },
                      AbandonQuestion);
  int answer = TestAppShell()->Ask("Insert Template from previous Page?", ok, cancel, help,
                                   default_button);
  EXPECT_TRUE(driver.Finish());
  return answer;
}

// Gives an empty string when the button has no label or the label has no left-to-right text under
// the default tag.
std::string LabelOf(Widget button) {
  XmString label = nullptr;
  XtVaGetValues(button, XmNlabelString, &label, nullptr);
  char* text = nullptr;
  std::string result;
  if (label && XmStringGetLtoR(label, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text)) {
    result = text;
    XtFree(text);
  }
  if (label) XmStringFree(label);
  return result;
}

TEST(PromptTest, TypedTextOkAndCancel) {
  // Typing into the emptied field and pressing Return gives a copy of the text.
  std::string typed = DrivePrompt("ERROR", "", [] {
    return Commands{MoveOntoArgs(PromptChild(XmDIALOG_TEXT)),
                    {"type", "--delay", "20", "/opt/krt/bin"},
                    {"key", "Return"}};
  });
  EXPECT_EQ(typed, "/opt/krt/bin");
  EXPECT_FALSE(PromptAnswer) << "the answer is released by the prompt";

  // OK without typing gives the initial text.
  std::string initial = DrivePrompt("Other", ".", [] {
    return Commands{ClickWidgetArgs(PromptChild(XmDIALOG_OK_BUTTON))};
  });
  EXPECT_EQ(initial, ".");

  std::string cancelled = DrivePrompt("ERROR", "/somewhere", [] {
    return Commands{ClickWidgetArgs(PromptChild(XmDIALOG_CANCEL_BUTTON))};
  });
  EXPECT_EQ(cancelled, "");

  // The first prompt named the dialog (the toolkit titles its shell by that
  // name); later titles are not applied.
  Display* display = XtDisplay(PromptDialog);
  EXPECT_STREQ(XtName(PromptDialog), "ERROR");
  EXPECT_EQ(WindowTitle(display, XtWindow(XtParent(PromptDialog))), "ERROR_popup");
  EXPECT_FALSE(XtIsManaged(PromptChild(XmDIALOG_HELP_BUTTON)));
  XWindowAttributes attributes;
  XGetWindowAttributes(display, XtWindow(XtParent(PromptDialog)), &attributes);
  EXPECT_NE(attributes.map_state, IsViewable) << "the prompt pops down after its answer";
}

// An input source that becomes readable while the prompt waits is served by
// the prompt's loop; the click is sent only after that.
TEST(PromptTest, LoopServesInputSources) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // It is static because the callback lambda captures nothing, which lets it be passed to Xt as a
  // plain function. It is reset on each run so that a repeat of the test starts false.
  static bool served;
  served = false;
  XtInputId input = XtAppAddInput(
      TestAppShell()->appContext, fds[0], reinterpret_cast<XtPointer>(XtInputReadMask),
      [](XtPointer, int* fd, XtInputId*) {
        char byte;
        if (read(*fd, &byte, 1) == 1) served = true;
      },
      nullptr);
  // The byte is written before the prompt opens, so the input source is readable as soon as the
  // prompt's loop starts.
  ASSERT_EQ(write(fds[1], "x", 1), 1);
  std::string answer = DrivePrompt("ERROR", "dir", [] {
    while (!served) XtAppProcessEvent(TestAppShell()->appContext, XtIMAll);
    return Commands{ClickWidgetArgs(PromptChild(XmDIALOG_OK_BUTTON))};
  });
  // The input is removed before its descriptors are closed, so Xt never watches a closed
  // descriptor.
  XtRemoveInput(input);
  close(fds[0]);
  close(fds[1]);
  EXPECT_TRUE(served);
  EXPECT_EQ(answer, "dir");
}

TEST(QuestionTest, YesNoAndHelpButton) {
  EXPECT_EQ(DriveQuestion(XmDIALOG_OK_BUTTON, "Yes", "NO", nullptr), 1);
  EXPECT_EQ(LabelOf(QuestionChild(XmDIALOG_OK_BUTTON)), "Yes");
  EXPECT_EQ(LabelOf(QuestionChild(XmDIALOG_CANCEL_BUTTON)), "NO");
  EXPECT_FALSE(XtIsManaged(QuestionChild(XmDIALOG_HELP_BUTTON)));
  // Xt writes this resource as an unsigned char holding an XmDIALOG_* value, so the variable must
  // be exactly that type.
  unsigned char default_type = 0;
  XtVaGetValues(QuestionDialog, XmNdefaultButtonType, &default_type, nullptr);
  EXPECT_EQ(default_type, XmDIALOG_OK_BUTTON);

  EXPECT_EQ(DriveQuestion(XmDIALOG_CANCEL_BUTTON, "Yes", "NO", nullptr), 2);

  // A Help label shows the button again, and pressing it answers 3.
  EXPECT_EQ(DriveQuestion(XmDIALOG_HELP_BUTTON, "Yes", "NO", "Why", 3), 3);
  EXPECT_TRUE(XtIsManaged(QuestionChild(XmDIALOG_HELP_BUTTON)));
  EXPECT_EQ(LabelOf(QuestionChild(XmDIALOG_HELP_BUTTON)), "Why");
  XtVaGetValues(QuestionDialog, XmNdefaultButtonType, &default_type, nullptr);
  EXPECT_EQ(default_type, XmDIALOG_HELP_BUTTON);

  // Without a Cancel label only OK can answer.
  EXPECT_EQ(DriveQuestion(XmDIALOG_OK_BUTTON, "Fine", nullptr, nullptr, 2), 1);
  EXPECT_FALSE(XtIsManaged(QuestionChild(XmDIALOG_CANCEL_BUTTON)));
  EXPECT_FALSE(XtIsManaged(QuestionChild(XmDIALOG_HELP_BUTTON)));
}

// answer carries over from case to case. XmCR_ACTIVATE is no button's reason, so it must leave the
// 3 that the Help case stored.
TEST(QuestionTest, OtherReasonsLeaveTheAnswer) {
  int answer = 0;
  struct Case {
    int reason, expected;
  } cases[] = {{XmCR_OK, 1}, {XmCR_CANCEL, 2}, {XmCR_HELP, 3}, {XmCR_ACTIVATE, 3}};
  for (const Case& c : cases) {
    XmAnyCallbackStruct cbs{c.reason, nullptr};
    // The widget is not used here. The client data is the int that receives the answer.
    QuestionCB(nullptr, &answer, &cbs);
    EXPECT_EQ(answer, c.expected) << "reason " << c.reason;
  }
}

TEST(InformTest, OnlyOkAndNoWait) {
  AppShell* app = TestAppShell();
  app->Inform("Nothing to see");
  // The message box is the child named "info" of the popup shell "info_popup" under the
  // application shell.
  Widget box = XtNameToWidget(app->shell, "info_popup.info");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON)));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)));
  // That it becomes viewable after Inform has already returned shows that Inform does not wait for
  // OK.
  EXPECT_TRUE(WaitViewable(box));
}

}  // namespace
