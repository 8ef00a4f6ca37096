// The page selector: a column of page thumbnails, each under a title bar
// with the page's name, with the current page's unmerged overlay pages
// beneath it, the current page in a red bracket and the current overlay
// marked by an arrow. The column starts at TavoPageList::DrawSelector; the
// frames are TavoPage::DrawThumbnailFrame and TavoOverlay::DrawThumbnailFrame,
// drawn with the steps of ThumbnailPen.h.
#pragma once
#include <X11/Xlib.h>

class TavoPage;
class TavoOverlay;

extern const float PageThumbnailScale;     // 0.15
extern const float OverlayThumbnailScale;  // 0.125
extern int SelectorX;  // the left edge of the column
extern int SelectorY;  // the running y while the column is drawn
extern const char* const OverlayIcon[];  // XPM lines of the arrow
extern Pixmap OverlayIconPixmap;         // 0 until first drawn

// One page thumbnail at the running position, then its overlays when it
// is the current page.
void DrawPageThumbnail(TavoPage* page);
void DrawPageThumbnailAt(TavoPage* page, int x, int y);
void DrawOverlayThumbnail(TavoOverlay* overlay);
