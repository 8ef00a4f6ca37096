// State of the modal dialogs that AppShell::Prompt and AppShell::Ask open.
// Each dialog is built at its first use and popped down, never destroyed.
#pragma once
#include <X11/Intrinsic.h>

extern Widget PromptDialog;
extern char* PromptAnswer;  // null while the prompt waits
extern Widget QuestionDialog;
extern int QuestionAnswer;  // 0 while waiting, 1 OK, 2 Cancel, 3 Help

// The dialogs' callbacks; client data is the address of the answer.
void PromptOkCB(Widget widget, XtPointer client_data, XtPointer call_data);
void PromptCancelCB(Widget widget, XtPointer client_data, XtPointer call_data);
void QuestionCB(Widget widget, XtPointer client_data, XtPointer call_data);
