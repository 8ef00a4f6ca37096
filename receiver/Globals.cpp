/*
 * Defines the receiver's globals, each null or zero until start-up sets it.
 */
#include "receiver/Globals.h"

TavoPageList* TheDocument = nullptr;
AppShell* TheAppShell = nullptr;
GroupSession* TheGroupSession = nullptr;
ProgressBar* TheProgressBar = nullptr;
Widget DrawingAreaWidget = nullptr;
Pixmap BackingPixmap = 0;
