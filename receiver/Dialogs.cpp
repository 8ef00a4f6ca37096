// The modal prompt and question dialogs, built once and reused.
#include "receiver/Dialogs.h"

#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Xm.h>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "receiver/AppShell.h"
#include "receiver/XtValue.h"

// Set once by AppShell::Prompt and AppShell::Ask and reused by every later call. The answers are
// written only by the callbacks, through the addresses given as client data. Each wait loop runs
// until its answer leaves the waiting value: null for the prompt, 0 for the question.
Widget PromptDialog = nullptr;
char* PromptAnswer = nullptr;
Widget QuestionDialog = nullptr;
int QuestionAnswer = 0;

namespace {
// The answer of a cancelled prompt; never freed.
char kEmptyAnswer[] = "";

// The interface colours of every dialog part.
int SetShadowColours(Arg* args) {
  // Fills exactly three arguments from the start of args and returns 3, so the caller must leave
  // that much room.
  int n = 0;
  XtSetArg(args[n], XmNbackground, Val(InterfacePixels[2])); n++;
  XtSetArg(args[n], XmNtopShadowColor, Val(InterfacePixels[0])); n++;
  XtSetArg(args[n], XmNbottomShadowColor, Val(InterfacePixels[1])); n++;
  return n;
}

// The colormap goes first, then the three shadow colours, for 4 arguments in all. Each caller's
// array of 8 holds these plus its own, at most 5 in every use here.
int SetDialogColours(Arg* args) {
  XtSetArg(args[0], XmNcolormap, Val(DrawColormap));
  return 1 + SetShadowColours(args + 1);
}

// Serves every input of the main loop (X events, timers, input sources)
// until the flag changes; callbacks that run here may change anything.
template <typename Answer>
void WaitWhile(XtAppContext context, const Answer& answer, Answer waiting) {
  while (answer == waiting) XtAppProcessEvent(context, XtIMAll);
}

// XSync waits until the server has handled the popdown. XmUpdateDisplay then processes the
// exposures it caused, so the area under the dialog is redrawn before the caller goes on.
void PopDown(Widget dialog, Widget updated) {
  XtPopdown(XtParent(dialog));
  XSync(XtDisplay(dialog), False);
  XmUpdateDisplay(updated);
}

// Unmanages a message box button without a label, sets and shows the others.
void SetButton(Widget dialog, unsigned char child, const char* resource, const char* label,
               Arg* args, int* n, XmString* string) {
  // The string made for a label is handed back through *string, because the argument only points
  // to it. The caller frees it after XtSetValues. *n grows only for labelled buttons.
  Widget button = XmMessageBoxGetChild(dialog, child);
  if (!label) {
    if (XtIsManaged(button)) XtUnmanageChild(button);
    return;
  }
  *string = XmStringCreateLocalized(const_cast<char*>(label));
  XtSetArg(args[*n], const_cast<char*>(resource), *string); (*n)++;
  if (!XtIsManaged(button)) XtManageChild(button);
}
}  // namespace

// XmStringGetLtoR allocates the text, and it is later freed with XtFree. An answer already there
// is freed first, except the static empty answer, which must never reach XtFree.
void PromptOkCB(Widget, XtPointer client_data, XtPointer call_data) {
  auto* answer = static_cast<char**>(client_data);
  auto* cbs = static_cast<XmSelectionBoxCallbackStruct*>(call_data);
  char* text = nullptr;
  // Text that cannot be converted leaves the answer null: the prompt waits on.
  if (cbs && cbs->value &&
      XmStringGetLtoR(cbs->value, const_cast<char*>(XmFONTLIST_DEFAULT_TAG), &text) && text) {
    if (*answer && *answer != kEmptyAnswer) XtFree(*answer);
    *answer = text;
  }
}

// Any non-null value ends the prompt's wait, so cancelling ends it with the shared empty answer
// and the caller gets "".
void PromptCancelCB(Widget, XtPointer client_data, XtPointer) {
  auto* answer = static_cast<char**>(client_data);
  if (*answer && *answer != kEmptyAnswer) XtFree(*answer);
  *answer = kEmptyAnswer;
}

// Only OK, Cancel and Help set an answer. Any other reason leaves it at 0, and the wait goes on.
void QuestionCB(Widget, XtPointer client_data, XtPointer call_data) {
  auto* answer = static_cast<int*>(client_data);
  auto* cbs = static_cast<XmAnyCallbackStruct*>(call_data);
  if (!cbs) return;
  switch (cbs->reason) {
    case XmCR_OK: *answer = 1; break;
    case XmCR_CANCEL: *answer = 2; break;
    case XmCR_HELP: *answer = 3; break;
    default: break;
  }
}

// The title is used only as the widget name when the dialog is first created, so later calls'
// titles have no effect. autoUnmanage is False, so an OK whose text cannot be converted leaves the
// dialog up.
std::string AppShell::Prompt(const char* title, const char* message, const char* text) {
  Arg args[8];
  if (!PromptDialog) {
    int n = 0;
    XtSetArg(args[n], XmNautoUnmanage, False); n++;
    n += SetDialogColours(args + n);
    PromptDialog = XmCreatePromptDialog(form, const_cast<char*>(title), args, n);
    XtAddCallback(PromptDialog, XmNokCallback, PromptOkCB, &PromptAnswer);
    XtAddCallback(PromptDialog, XmNcancelCallback, PromptCancelCB, &PromptAnswer);
    XtUnmanageChild(XmSelectionBoxGetChild(PromptDialog, XmDIALOG_HELP_BUTTON));
  }
  XmString label = XmStringCreateLocalized(const_cast<char*>(message));
  XmString initial = XmStringCreateLocalized(const_cast<char*>(text));
  XtVaSetValues(PromptDialog, XmNselectionLabelString, label, XmNtextString, initial, nullptr);
  XmStringFree(label);
  XmStringFree(initial);
  // args is reused from its start here, because the creation arguments are no longer needed.
  XtSetValues(XmSelectionBoxGetChild(PromptDialog, XmDIALOG_TEXT), args, SetShadowColours(args));

  XtManageChild(PromptDialog);
  // The answer is reset before the popup, so a value left from an earlier prompt cannot end this
  // wait at once. Callbacks run only inside the event loop below.
  PromptAnswer = nullptr;
  XtPopup(XtParent(PromptDialog), XtGrabNone);
  WaitWhile<char*>(appContext, PromptAnswer, nullptr);
  PopDown(PromptDialog, form);

  // The caller owns its copy; the toolkit's string is released here.
  std::string answer = PromptAnswer;
  if (PromptAnswer != kEmptyAnswer) XtFree(PromptAnswer);
  // Reset after the free, so a later OK callback does not free this string a second time.
  PromptAnswer = nullptr;
  return answer;
}

// Shows message with up to three buttons; a null label hides that button. Blocks until one is
// pressed and returns 1, 2 or 3.
int AppShell::Ask(const char* message, const char* ok_label, const char* cancel_label,
                  const char* help_label, int default_button) {
  Arg args[8];
  if (!QuestionDialog) {
    int n = SetDialogColours(args);
    XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
    QuestionDialog = XmCreateQuestionDialog(shell, const_cast<char*>("dialog"), args, n);
    for (const char* callback : {XmNokCallback, XmNcancelCallback, XmNhelpCallback})
      XtAddCallback(QuestionDialog, callback, QuestionCB, &QuestionAnswer);
  }
  // Cleared before any event can run, so only a press made during this call ends the wait.
  QuestionAnswer = 0;

  int n = 0;
  // Maps default_button 1 to 3 onto the button types; for example, 2 selects index 1, the Cancel
  // button. Values outside 1 to 3 leave the previous default as it was.
  static const unsigned char kDefaultTypes[] = {XmDIALOG_OK_BUTTON, XmDIALOG_CANCEL_BUTTON,
                                                XmDIALOG_HELP_BUTTON};
  if (default_button >= 1 && default_button <= 3) {
    XtSetArg(args[n], XmNdefaultButtonType, kDefaultTypes[default_button - 1]); n++;
  }
  // Zero-initialised, so the entries of hidden buttons stay null and are skipped when the strings
  // are freed.
  XmString strings[4] = {};
  strings[0] = XmStringCreateLocalized(const_cast<char*>(message));
  XtSetArg(args[n], XmNmessageString, strings[0]); n++;
  SetButton(QuestionDialog, XmDIALOG_OK_BUTTON, XmNokLabelString, ok_label, args, &n,
            &strings[1]);
  SetButton(QuestionDialog, XmDIALOG_CANCEL_BUTTON, XmNcancelLabelString, cancel_label, args,
            &n, &strings[2]);
  SetButton(QuestionDialog, XmDIALOG_HELP_BUTTON, XmNhelpLabelString, help_label, args, &n,
            &strings[3]);
  XtSetValues(QuestionDialog, args, n);
  // Freed once set, since Motif keeps its own copies of compound string resources.
  for (XmString s : strings)
    if (s) XmStringFree(s);

  XtManageChild(QuestionDialog);
  XtPopup(XtParent(QuestionDialog), XtGrabNone);
  WaitWhile(appContext, QuestionAnswer, 0);
  PopDown(QuestionDialog, shell);
  return QuestionAnswer;
}

// Unlike Prompt and Ask, builds a new dialog on each call and returns without waiting. Only the OK
// button is left.
void AppShell::Inform(const char* message) {
  Arg args[8];
  XmString string = XmStringCreateLocalized(const_cast<char*>(message));
  int n = 0;
  XtSetArg(args[n], XmNmessageString, string); n++;
  n += SetDialogColours(args + n);
  Widget dialog = XmCreateInformationDialog(shell, const_cast<char*>("info"), args, n);
  XmStringFree(string);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  XtManageChild(dialog);
  XtPopup(XtParent(dialog), XtGrabNone);
}
