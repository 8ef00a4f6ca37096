// The receiver's drawing area inside the test process, as start-up makes
// it: the area, its backing pixmap and both GCs, on a shell big enough to
// show the whole page. Made once per test binary.
#pragma once
#include <X11/Intrinsic.h>

// Makes the area the first time (and sets DrawingAreaWidget, BackingPixmap
// and the drawing context); the Zoom field with the zoom callback.
Widget ReceiverZoomField();
