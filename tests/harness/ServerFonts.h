// The fonts that the X server keeps open for one connection, counted with
// the server's resource extension: a font the client never unloads shows
// here, whatever the client believes it holds.
#pragma once
#include <X11/Xlib.h>

// The fonts open for the connection that owns `resource` (any of its
// windows), or -1 when the server cannot tell.
int ServerFontCount(Display* display, XID resource);
