// The main window: the shell, its form and controls, their colours, the main loop and Quit.
#include "receiver/AppShell.h"

#include <X11/Shell.h>
#include <Xm/DrawingA.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/Xm.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "receiver/Globals.h"
#include "receiver/GroupSession.h"
#include "receiver/PaletteAllocation.h"
#include "receiver/SessionEnd.h"
#include "receiver/ToolkitOptions.h"
#include "receiver/XtValue.h"
#include "text/FontMap.h"

namespace {
// Gives a widget the drawing colormap and the interface colours: both background and foreground
// take InterfacePixels[2], the top shadow InterfacePixels[0] and the bottom shadow
// InterfacePixels[1].
void SetWidgetColours(Widget widget) {
  XtVaSetValues(widget, XmNcolormap, Val(DrawColormap), XmNbackground, Val(InterfacePixels[2]),
                XmNforeground, Val(InterfacePixels[2]), XmNtopShadowColor,
                Val(InterfacePixels[0]), XmNbottomShadowColor, Val(InterfacePixels[1]),
                nullptr);
}
}  // namespace

AppShell::AppShell(int argc, char** argv, int width, int height, int mapped) {
  shell = XtOpenApplication(&appContext, "tavo", kToolkitOptions, kToolkitOptionCount, &argc,
                            argv, nullptr, applicationShellWidgetClass, nullptr, 0);
  // Without a shell there is nothing to build on, so the program ends at once with status 1.
  if (!shell) {
    std::fprintf(stderr, "Error: can't init Application\n");
    std::exit(1);
  }
  if (!mapped) XtVaSetValues(shell, XmNmappedWhenManaged, False, nullptr);
  form = XtVaCreateManagedWidget("main_w", xmFormWidgetClass, shell, XmNresizable, True,
                                 XmNwidth, width, XmNheight, height, nullptr);
  // The shell is realized before the palette is allocated, so the shell's colours are set only
  // afterwards.
  XtRealizeWidget(shell);
  LoadFontMap("./ps2xlfd_map");

  Display* display = XtDisplay(shell);
  // Sets DrawColormap before AllocatePalette and SetWidgetColours, since both read it.
  DrawColormap = DefaultColormap(display, DefaultScreen(display));
  AllocatePalette(display, DrawColormap);

  SetWidgetColours(shell);
  // An initial state of 1 is X's normal (not iconic) state; keyboard focus follows the pointer.
  XtVaSetValues(shell, XmNinitialState, 1, XmNkeyboardFocusPolicy, XmPOINTER, nullptr);
  SetWidgetColours(form);
}

// Every control is a managed child of the form, placed at (x, y) with the given size and given the
// interface colours. Its arm colour is the background colour, so pressing a button does not change
// its fill.
Widget AppShell::CreateControl(WidgetClass widget_class, const char* name,
                               XtCallbackProc callback, int x, int y, int width, int height) {
  Widget w = XtVaCreateManagedWidget(
      name, widget_class, form, XmNx, x, XmNy, y, XmNheight, height, XmNwidth, width,
      XmNcolormap, Val(DrawColormap), XmNbackground, Val(InterfacePixels[2]),
      XmNtopShadowColor, Val(InterfacePixels[0]), XmNbottomShadowColor,
      Val(InterfacePixels[1]), XmNarmColor, Val(InterfacePixels[2]), nullptr);
  // A null callback leaves the control with no activate callback; a given one gets null client
  // data.
  if (callback) XtAddCallback(w, XmNactivateCallback, callback, nullptr);
  return w;
}

Widget AppShell::CreateButton(const char* name, XtCallbackProc callback, int x, int y,
                              int width, int height) {
  return CreateControl(xmPushButtonWidgetClass, name, callback, x, y, width, height);
}

Widget AppShell::CreateTextField(const char* name, XtCallbackProc callback, int x, int y,
                                 int width, int height) {
  return CreateControl(xmTextFieldWidgetClass, name, callback, x, y, width, height);
}

// The scrolled window is attached to the form on the left, right and bottom. It is attached below
// top when top is given, and to the form's top otherwise. The drawing area inside it has the page
// background PixelTable[7].
Widget AppShell::CreateDrawingArea(Widget* scrolled, int width, int height, Widget top) {
  *scrolled = XtVaCreateManagedWidget(
      "ScrolledWidget", xmScrolledWindowWidgetClass, form, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNtopAttachment,
      top ? XmATTACH_WIDGET : XmATTACH_FORM, XmNtopWidget, top, XmNbottomAttachment,
      XmATTACH_FORM, XmNwidth, width, XmNheight, height, XmNscrollingPolicy, XmAUTOMATIC,
      XmNscrollBarDisplayPolicy, XmSTATIC, XmNscrolledWindowMarginHeight, 0,
      XmNscrolledWindowMarginWidth, 0, XmNborderWidth, 1, XmNspacing, 0, XmNborderColor,
      Val(InterfacePixels[1]), XmNshadowThickness, 0, XmNcolormap, Val(DrawColormap),
      XmNbackground, Val(InterfacePixels[2]), nullptr);
  Widget area = XtVaCreateManagedWidget(
      "DrawingArea", xmDrawingAreaWidgetClass, *scrolled, XmNwidth, width, XmNheight, height,
      XmNborderWidth, 0, XmNbackground, Val(PixelTable[7]), XmNmarginHeight, 0,
      XmNmarginWidth, 0, XmNcolormap, Val(DrawColormap), nullptr);

  // The work window, clip window and scroll bars are Motif's children of the scrolled window, so
  // their colours are set here after creation; any that are null are skipped.
  Widget work = nullptr, clip = nullptr, hbar = nullptr, vbar = nullptr;
  XtVaGetValues(*scrolled, XmNworkWindow, &work, XmNclipWindow, &clip, XmNhorizontalScrollBar,
                &hbar, XmNverticalScrollBar, &vbar, nullptr);
  for (Widget w : {work, clip})
    if (w)
      XtVaSetValues(w, XmNcolormap, Val(DrawColormap), XmNbackground, Val(InterfacePixels[2]),
                    nullptr);
  for (Widget w : {hbar, vbar})
    if (w)
      XtVaSetValues(w, XmNcolormap, Val(DrawColormap), XmNbackground, Val(InterfacePixels[2]),
                    XmNborderColor, Val(InterfacePixels[1]), XmNtopShadowColor,
                    Val(InterfacePixels[0]), XmNbottomShadowColor, Val(InterfacePixels[1]),
                    XmNtroughColor, Val(InterfacePixels[2]), nullptr);
  return area;
}

// Pops up the shell and makes its window the drawing target before CreateGCs runs. It then enters
// the toolkit loop, which never returns, so any setup must come before this call.
void AppShell::MainLoop() {
  XtPopup(shell, XtGrabNone);
  SetDrawTarget(XtDisplay(shell), XtWindow(shell));
  CreateGCs();
  XtAppMainLoop(appContext);
}

// Ends the session with status 0; the callback arguments are ignored.
void QuitCB(Widget, XtPointer, XtPointer) { EndSession(0); }

GC CreatePixmapGC(Display* display, Drawable drawable) {
  XGCValues values;
  values.function = GXcopy;
  values.foreground = PixelTable[7];
  return XCreateGC(display, drawable, GCFunction | GCForeground, &values);
}

// SetDrawTarget comes first because the pixmap is created on DrawWindow. The page-sized pixmap is
// filled with PixelTable[7] through DrawPixmapGC's foreground. The window background takes the
// same colour, so a region not yet copied from the pixmap shows the page colour. CreateGCs runs
// again with the drawing area as the target.
void CreateBackingPixmap(Widget drawing_area) {
  Display* display = XtDisplay(drawing_area);
  SetDrawTarget(display, XtWindow(drawing_area));
  BackingPixmap = XCreatePixmap(display, DrawWindow, kPageWidth, kPageHeight,
                                DefaultDepth(display, DefaultScreen(display)));
  DrawPixmap = BackingPixmap;
  DrawPixmapGC = CreatePixmapGC(display, DrawPixmap);
  CreateGCs();
  XFillRectangle(display, DrawPixmap, DrawPixmapGC, 0, 0, kPageWidth, kPageHeight);
  XSetWindowBackground(display, DrawWindow, PixelTable[7]);
}
