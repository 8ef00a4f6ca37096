/*
 * Removes the toolkit's standard options from the program's arguments before they are read as its
 * own. RemoveToolkitOptions parses argv against kToolkitOptions into a database it then discards,
 * keeping only the arguments the parse leaves behind. Because the toolkit receives the same table,
 * what is removed here is what the toolkit takes.
 */
#include "receiver/ToolkitOptions.h"

#include <X11/Xresource.h>

// The toolkit's own table of standard options. Given to the toolkit as the
// program's table as well, so that what the count leaves out and what the
// toolkit takes are one list by construction.
XrmOptionDescRec kToolkitOptions[] = {
    {const_cast<char*>("+rv"), const_cast<char*>("*reverseVideo"), XrmoptionNoArg,
     const_cast<char*>("off")},
    {const_cast<char*>("+synchronous"), const_cast<char*>("*synchronous"), XrmoptionNoArg,
     const_cast<char*>("off")},
    {const_cast<char*>("-background"), const_cast<char*>("*background"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-bd"), const_cast<char*>("*borderColor"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-bg"), const_cast<char*>("*background"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-bordercolor"), const_cast<char*>("*borderColor"), XrmoptionSepArg,
     nullptr},
    {const_cast<char*>("-borderwidth"), const_cast<char*>(".borderWidth"), XrmoptionSepArg,
     nullptr},
    {const_cast<char*>("-bw"), const_cast<char*>(".borderWidth"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-display"), const_cast<char*>(".display"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-fg"), const_cast<char*>("*foreground"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-fn"), const_cast<char*>("*font"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-font"), const_cast<char*>("*font"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-foreground"), const_cast<char*>("*foreground"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-geometry"), const_cast<char*>(".geometry"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-iconic"), const_cast<char*>(".iconic"), XrmoptionNoArg,
     const_cast<char*>("on")},
    {const_cast<char*>("-name"), const_cast<char*>(".name"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-reverse"), const_cast<char*>("*reverseVideo"), XrmoptionNoArg,
     const_cast<char*>("on")},
    {const_cast<char*>("-rv"), const_cast<char*>("*reverseVideo"), XrmoptionNoArg,
     const_cast<char*>("on")},
    {const_cast<char*>("-selectionTimeout"), const_cast<char*>(".selectionTimeout"),
     XrmoptionSepArg, nullptr},
    {const_cast<char*>("-synchronous"), const_cast<char*>(".synchronous"), XrmoptionNoArg,
     const_cast<char*>("on")},
    {const_cast<char*>("-title"), const_cast<char*>(".title"), XrmoptionSepArg, nullptr},
    {const_cast<char*>("-xnllanguage"), const_cast<char*>(".xnlLanguage"), XrmoptionSepArg,
     nullptr},
    {const_cast<char*>("-xrm"), nullptr, XrmoptionResArg, nullptr},
    {const_cast<char*>("-xtsessionID"), const_cast<char*>(".sessionID"), XrmoptionSepArg,
     nullptr},
};
// XtNumber counts the array's rows at compile time, so adding or removing a row keeps the count
// right.
const Cardinal kToolkitOptionCount = XtNumber(kToolkitOptions);

// argv must be writable and must hold an entry at the original argc; Startup passes a copy with
// the terminating null, so the toolkit still sees the full argv.
void RemoveToolkitOptions(int* argc, char** argv) {
  // The resource manager must be initialised before XrmParseCommand can run, which lets this work
  // with no display open.
  XrmInitialize();
  // The parse creates the database only when it stores an option, so with no toolkit options it
  // stays null.
  XrmDatabase taken = nullptr;
  // The same parse as the toolkit's (unique abbreviations included); what
  // it sets is not wanted here, only what it leaves.
  XrmParseCommand(&taken, kToolkitOptions, static_cast<int>(kToolkitOptionCount), "tavo", argc,
                  argv);
  if (taken) XrmDestroyDatabase(taken);
  // The parse lowers *argc and compacts the rest to the front. For example, "tavo -display d:0 x"
  // goes from argc 4 to argc 2, leaving argv as tavo and x, and this sets argv[2] to null.
  argv[*argc] = nullptr;
}
