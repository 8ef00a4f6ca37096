#include "tests/harness/ServerFonts.h"

#include <X11/extensions/XRes.h>

// Counts the FONT resources the X server lists for the client that owns `resource`, through the
// X-Resource extension.
int ServerFontCount(Display* display, XID resource) {
  int event_base = 0, error_base = 0;
  if (!display || !XResQueryExtension(display, &event_base, &error_base)) return -1;
  // Syncs first so requests still queued, such as font loads or unloads, reach the server before
  // it is asked.
  XSync(display, False);
  int count = 0;
  XResType* types = nullptr;
  if (!XResQueryClientResources(display, resource, &count, &types)) return -1;
  Atom font = XInternAtom(display, "FONT", False);
  int fonts = 0;
  for (int i = 0; i < count; i++)
    if (types[i].resource_type == font) fonts = static_cast<int>(types[i].count);
  XFree(types);
  return fonts;
}
