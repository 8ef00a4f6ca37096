/*
 * Draws the entries of the page selector column at the running position SelectorX, SelectorY, and
 * moves SelectorY past each one so that the next lands below it. A page thumbnail is framed, then
 * the page is drawn at PageThumbnailScale clipped to its box, and then the page draws its overlay
 * selector. An overlay thumbnail is drawn the same way at the smaller scale, from its current
 * layer only. SelectorX and SelectorY must be set before the first entry, as DrawPageThumbnailAt
 * does.
 */
#include "document/PageSelector.h"

#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "base/Zoom.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/ThumbnailPen.h"
#include "objects/DrawContext.h"

const float PageThumbnailScale = 0.15f;
const float OverlayThumbnailScale = 0.125f;
int SelectorX = 0;
int SelectorY = 0;
Pixmap OverlayIconPixmap = 0;

const char* const OverlayIcon[] = {
    "10 10 3 1",  " \tc gray",    ".\tc black",  "X\tc blue",   "    ..    ",
    "   .X.    ", "  .XX.....", " .XXXXXXX.", ".XXXXXXXX.", ".XXXXXXXX.",
    " .XXXXXXX.", "  .XX.....", "   .X.    ", "    ..    ",
};

namespace {

using thumbnail_pen::ClipTargets;
using thumbnail_pen::UnclipTargets;

// A 612-point document width at 0.15 gives 91.8 before TruncToInt.
int Scaled(int length, float scale) { return TruncToInt(static_cast<float>(length) * scale); }
int PageThumbWidth() { return Scaled(DocumentWidth, PageThumbnailScale); }
int PageThumbHeight() { return Scaled(DocumentHeight, PageThumbnailScale); }
int OverlayThumbWidth() { return Scaled(DocumentWidth, OverlayThumbnailScale); }
int OverlayThumbHeight() { return Scaled(DocumentHeight, OverlayThumbnailScale); }

}  // namespace

void DrawPageThumbnail(TavoPage* page) {
  if (!page) return;
  const int w = PageThumbWidth(), h = PageThumbHeight();
  SetDrawColour(PalettePixel(page->backg));
  // Leaves a 35-pixel gap between the previous entry and this thumbnail's box.
  SelectorY += 35;
  const int x = SelectorX, y = SelectorY;
  // The frame lies one pixel outside the box on each side, so the clip set next cannot cut it.
  page->DrawThumbnailFrame(x - 1, y - 1, x + w + 1, y + h + 1);
  // Keeps the scaled page inside its box; UnclipTargets must follow before anything else is drawn.
  ClipTargets(x, y, w, h);
  page->Draw(PageThumbnailScale, x, y);
  UnclipTargets();
  // SelectorY must already be below this thumbnail when DrawOverlaySelector runs, so the overlays
  // it draws land beneath the page.
  SelectorY += h;
  page->DrawOverlaySelector();
}

void DrawPageThumbnailAt(TavoPage* page, int x, int y) {
  SelectorX = x;
  SelectorY = y;
  DrawPageThumbnail(page);
}

void DrawOverlayThumbnail(TavoOverlay* overlay) {
  if (!overlay) return;
  TavoDrawList* layer = overlay->CurrentLayer();
  // For a 612-point-wide document the page thumbnail is 91 wide and the overlay 76; x is SelectorX
  // plus 15.3, kept as 15, so both right edges meet.
  const int w = OverlayThumbWidth(), h = OverlayThumbHeight();
  // Right-aligned with the page thumbnail above it.
  const int x = TruncToInt(static_cast<float>(SelectorX) +
                           static_cast<float>(DocumentWidth) *
                               (PageThumbnailScale - OverlayThumbnailScale));
  // An 8-pixel gap above each overlay thumbnail.
  SelectorY += 8;
  const int y = SelectorY;
  overlay->DrawThumbnailFrame(x - 1, y - 1, x + w + 1, y + h + 1);
  ClipTargets(x, y, w, h);
  // With no current layer the frame is still drawn, empty.
  if (layer) layer->DrawAll(OverlayThumbnailScale, x, y);
  UnclipTargets();
  SelectorY += h;
}
