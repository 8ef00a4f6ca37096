// The drawing steps of the page selector's thumbnails, each made on the
// window and on the pixmap, each only when that target is set.
#pragma once
#include <X11/Xlib.h>

namespace thumbnail_pen {

constexpr int kBlack = 0, kRed = 1, kWhite = 7;
constexpr int kIconSize = 10;

void FillBox(int x, int y, int w, int h, int index);
void OutlineBox(int x, int y, int w, int h);
void RedLine(int x1, int y1, int x2, int y2);  // 2 pixels wide
void ClipTargets(int x, int y, int w, int h);
void UnclipTargets();
// The page's name, if it has one of its own, at most its first characters.
void DrawName(const char* name, int x, int y, int index);
// The second sheet behind a page that has overlay pages.
void DrawSecondSheet(int x1, int y1, int w, int h);
// The overlay arrow, rendered once on the target at hand; a blank icon
// when that fails.
Pixmap IconPixmap();

}  // namespace thumbnail_pen
