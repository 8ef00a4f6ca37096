#include "receiver/Startup.h"

#include <Xm/Xm.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/Palette.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "objects/TavoPointer.h"
#include "receiver/AppShell.h"
#include "receiver/CommandLine.h"
#include "receiver/Globals.h"
#include "receiver/GroupSession.h"
#include "receiver/HeapPages.h"
#include "receiver/PageDisplay.h"
#include "receiver/ProgressBar.h"
#include "receiver/SessionEnd.h"
#include "receiver/ToolkitOptions.h"
#include "receiver/ZoomControl.h"

namespace {
void SetTitle(Widget shell, const char* address, int port) {
  char title[128];
  std::snprintf(title, sizeof title, "Vidozer 1.4       %s/%d\n", address, port);
  XtVaSetValues(shell, XmNtitle, title, nullptr);
}
}  // namespace

int TavoMain(int argc, char** argv) {
  // Standard output or error may be a pipe whose reader has gone: what
  // cannot be written is lost, and the window goes on.
  signal(SIGPIPE, SIG_IGN);
  // The toolkit's own options may stand anywhere; what is left is counted,
  // before the display is opened.
  std::vector<char*> own(argv, argv + argc + 1);
  int own_count = argc;
  RemoveToolkitOptions(&own_count, own.data());
  CommandLine args;
  if (const int status = ReadCommandLine(own_count, own.data(), args)) std::exit(status);
  // From here on every ending stops the daemon that is about to start.
  CatchEndingSignals();

  TheDocument = new TavoPageList();

  TheAppShell = new AppShell(argc, argv, 612, 792, 1);
  AppShell& app = *TheAppShell;

  app.CreateButton("Quit", QuitCB, 0, 0, 60, 35);
  // The field's activate callback is the zoom control.
  Widget zoom = app.CreateTextField("Zoom", ZoomCB, 100, 0, 70, 35);
  ZoomField = zoom;
  ShowZoomPercent(zoom, 100);

  Widget scrolled = nullptr;
  DrawingAreaWidget = app.CreateDrawingArea(&scrolled, kPageWidth, kPageHeight, zoom);
  XtAddCallback(DrawingAreaWidget, XmNexposeCallback, ExposeCB, nullptr);

  Display* display = XtDisplay(DrawingAreaWidget);
  CreateBackingPixmap(DrawingAreaWidget);

  SetTitle(app.shell, args.address, args.port);
  WatchEndings(app.appContext, app.shell);

  TheGroupSession = new GroupSession(args.address, args.port,
                                     static_cast<unsigned char>(args.ttl), args.krtport);
  TheGroupSession->Open();

  SetDrawTarget(display, XtWindow(DrawingAreaWidget));

  TheDocument->pointer->BuildImage();
  TheGroupSession->WatchDaemon(app.appContext);
  XtAppAddInput(app.appContext, TheGroupSession->multicastSocket,
                reinterpret_cast<XtPointer>(XtInputReadMask), MulticastInputCB, nullptr);
  Position scrolled_x = 0, scrolled_y = 0;
  XtVaGetValues(scrolled, XmNx, &scrolled_x, XmNy, &scrolled_y, nullptr);
  TheProgressBar =
      new ProgressBar(app.form, scrolled_x + 5, scrolled_y + 5, 100, 20, PixelTable[1]);
  TheReadProgress = TheProgressBar;

  GrowHeapInLargeSteps();
  app.MainLoop();
  return 0;
}
