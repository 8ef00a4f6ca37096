// The receiver's global objects, set during start-up.
#pragma once
#include <X11/Intrinsic.h>

#include "base/PageFraction.h"

class TavoPageList;
class AppShell;
class GroupSession;
class ProgressBar;

extern TavoPageList* TheDocument;     // replaced when a document arrives
extern AppShell* TheAppShell;
extern GroupSession* TheGroupSession;
extern ProgressBar* TheProgressBar;   // null until the end of start-up
extern Widget DrawingAreaWidget;      // "DrawingArea"
extern Pixmap BackingPixmap;          // 1280 x 1024, also DrawPixmap

