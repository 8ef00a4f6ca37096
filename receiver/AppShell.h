// The main window: the application shell and its form, with the widgets of
// the viewer built on it.
#pragma once
#include <X11/Intrinsic.h>

#include <string>

class AppShell {
 public:
  AppShell(int argc, char** argv, int width, int height, int mapped);

  Widget CreateButton(const char* name, XtCallbackProc callback, int x, int y, int width,
                      int height);
  Widget CreateTextField(const char* name, XtCallbackProc callback, int x, int y, int width,
                         int height);
  // The scrolled window (returned through scrolled) and the drawing area in it.
  Widget CreateDrawingArea(Widget* scrolled, int width, int height, Widget top);
  // Pops the shell up and runs the toolkit's main loop; does not return.
  void MainLoop();

  // Modal dialogs: each waits in a loop that serves every input of the main
  // loop, so callers must check afterwards that what they work on still exists.
  // The entered text, or "" when cancelled.
  std::string Prompt(const char* title, const char* message, const char* text);
  // 1 OK, 2 Cancel, 3 Help; a null label hides its button; default 1 to 3 or none.
  int Ask(const char* message, const char* ok_label, const char* cancel_label,
          const char* help_label, int default_button);
  // An information dialog with only OK; does not wait.
  void Inform(const char* message);

  XtAppContext appContext = nullptr;
  Widget shell = nullptr;
  Widget form = nullptr;

 private:
  Widget CreateControl(WidgetClass widget_class, const char* name, XtCallbackProc callback,
                       int x, int y, int width, int height);
};

// A GC for the drawable with function GXcopy and foreground PixelTable[7].
GC CreatePixmapGC(Display* display, Drawable drawable);

// Points the drawing context at the drawing area, makes the white 1280 x 1024
// backing pixmap behind it (BackingPixmap, DrawPixmap) and both GCs, and
// sets the area's window background to white.
void CreateBackingPixmap(Widget drawing_area);

void QuitCB(Widget widget, XtPointer client_data, XtPointer call_data);
