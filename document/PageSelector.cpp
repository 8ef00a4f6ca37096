#include "document/PageSelector.h"

#include <cstdio>
#include <cstring>

#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "base/XBox.h"
#include "base/Zoom.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "objects/Targets.h"
#include "objects/XpmLoader.h"
#include "text/FontCache.h"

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

constexpr int kBlack = 0, kRed = 1, kWhite = 7;
constexpr int kNameLength = 13;  // characters shown in a title bar
constexpr int kIconSize = 10;

int Scaled(int length, float scale) { return TruncToInt(static_cast<float>(length) * scale); }
int PageThumbWidth() { return Scaled(DocumentWidth, PageThumbnailScale); }
int PageThumbHeight() { return Scaled(DocumentHeight, PageThumbnailScale); }
int OverlayThumbWidth() { return Scaled(DocumentWidth, OverlayThumbnailScale); }
int OverlayThumbHeight() { return Scaled(DocumentHeight, OverlayThumbnailScale); }

void Prepare(int index, int linewidth) {
  SetDrawFunction(GXcopy);
  SetDrawColour(PalettePixel(index));
  SetLineAttr(linewidth, 1, 0);
}

void FillBox(int x, int y, int w, int h, int index) {
  Prepare(index, 1);
  XBox box = NormalBox(x, y, w, h);
  ForEachTarget([&](Drawable d, GC gc) {
    XFillRectangle(DrawDisplay, d, gc, box.x, box.y, box.width, box.height);
  });
}

void OutlineBox(int x, int y, int w, int h) {
  Prepare(kBlack, 1);
  XBox box = NormalBox(x, y, w, h);
  ForEachTarget([&](Drawable d, GC gc) {
    XDrawRectangle(DrawDisplay, d, gc, box.x, box.y, box.width, box.height);
  });
}

void RedLine(int x1, int y1, int x2, int y2) {
  Prepare(kRed, 2);
  ForEachTarget([&](Drawable d, GC gc) {
    XDrawLine(DrawDisplay, d, gc, XCoord(x1), XCoord(y1), XCoord(x2), XCoord(y2));
  });
}

void ClipTargets(int x, int y, int w, int h) {
  XBox box = NormalBox(x, y, w, h);
  XRectangle rect = {static_cast<short>(box.x), static_cast<short>(box.y),
                     static_cast<unsigned short>(XExtent(box.width)),
                     static_cast<unsigned short>(XExtent(box.height))};
  ForEachTarget([&](Drawable, GC gc) { XSetClipRectangles(DrawDisplay, gc, 0, 0, &rect, 1, Unsorted); });
}

void UnclipTargets() {
  ForEachTarget([](Drawable, GC gc) { XSetClipMask(DrawDisplay, gc, None); });
}

// The page's name, if it has one of its own, at most its first characters.
void DrawName(const char* name, int x, int y, int index) {
  if (!name || std::strcmp(name, "Page") == 0) return;
  Font font = LoadFont(DrawDisplay, "Times-Roman", 12.0f);
  if (!font) return;
  int length = static_cast<int>(strnlen(name, kNameLength));
  Prepare(index, 1);
  SetDrawFont(font);
  ForEachTarget([&](Drawable d, GC gc) {
    XDrawString(DrawDisplay, d, gc, XCoord(x), XCoord(y), name, length);
  });
}

// The second sheet behind a page that has overlay pages.
void DrawSecondSheet(int x1, int y1, int w, int h) {
  FillBox(x1 + 3, y1 - 3, w, h, kWhite);
  OutlineBox(x1 + 3, y1 - 3, w, h);
}

// Rendered once on the target at hand; a blank icon when that fails.
Pixmap IconPixmap() {
  if (OverlayIconPixmap) return OverlayIconPixmap;
  Drawable target = DrawWindow ? static_cast<Drawable>(DrawWindow) : DrawPixmap;
  Pixmap pixmap = 0;
  if (LoadXPM(DrawDisplay, target, OverlayIcon, &pixmap)) {
    OverlayIconPixmap = pixmap;
    return pixmap;
  }
  std::fprintf(stderr, "XpmError: %s\n", "cannot render the overlay icon");
  if (pixmap) XFreePixmap(DrawDisplay, pixmap);
  int screen = DefaultScreen(DrawDisplay);
  pixmap = XCreatePixmap(DrawDisplay, target, kIconSize, kIconSize,
                         static_cast<unsigned>(DefaultDepth(DrawDisplay, screen)));
  GC gc = XCreateGC(DrawDisplay, pixmap, 0, nullptr);
  XSetForeground(DrawDisplay, gc, PalettePixel(kWhite));
  XFillRectangle(DrawDisplay, pixmap, gc, 0, 0, kIconSize, kIconSize);
  XFreeGC(DrawDisplay, gc);
  OverlayIconPixmap = pixmap;
  return pixmap;
}

bool AnyOverlayActive(const TavoOverlayList* overlays) {
  for (ListNode* node = overlays->Head(); node; node = node->next)
    if (node->element && static_cast<TavoOverlay*>(node->element)->active) return true;
  return false;
}

}  // namespace

void TavoPageList::DrawSelector() {
  SelectorX = 8;
  SelectorY = 0;
  ForEach([](void* element) { DrawPageThumbnail(static_cast<TavoPage*>(element)); });
}

void DrawPageThumbnail(TavoPage* page) {
  if (!page) return;
  const int w = PageThumbWidth(), h = PageThumbHeight();
  SetDrawColour(PalettePixel(page->backg));
  SelectorY += 35;
  const int x = SelectorX, y = SelectorY;
  page->DrawThumbnailFrame(x - 1, y - 1, x + w + 1, y + h + 1);
  ClipTargets(x, y, w, h);
  page->Draw(PageThumbnailScale, x, y);
  UnclipTargets();
  SelectorY += h;
  page->DrawOverlaySelector();
}

void DrawPageThumbnailAt(TavoPage* page, int x, int y) {
  SelectorX = x;
  SelectorY = y;
  DrawPageThumbnail(page);
}

void TavoPage::DrawOverlaySelector() {
  if (marked && overlays) overlays->DrawSelector();
}

void TavoOverlayList::DrawSelector() {
  ForEach([](void* element) {
    TavoOverlay* overlay = static_cast<TavoOverlay*>(element);
    if (!overlay->active) DrawOverlayThumbnail(overlay);
  });
}

void DrawOverlayThumbnail(TavoOverlay* overlay) {
  if (!overlay) return;
  TavoDrawList* layer = overlay->CurrentLayer();
  const int w = OverlayThumbWidth(), h = OverlayThumbHeight();
  // Right-aligned with the page thumbnail above it.
  const int x = TruncToInt(static_cast<float>(SelectorX) +
                           static_cast<float>(DocumentWidth) *
                               (PageThumbnailScale - OverlayThumbnailScale));
  SelectorY += 8;
  const int y = SelectorY;
  overlay->DrawThumbnailFrame(x - 1, y - 1, x + w + 1, y + h + 1);
  ClipTargets(x, y, w, h);
  if (layer) layer->DrawAll(OverlayThumbnailScale, x, y);
  UnclipTargets();
  SelectorY += h;
}

void TavoPage::DrawThumbnailFrame(int x1, int y1, int x2, int y2) {
  const int w = x2 - x1, h = y2 - y1;
  if (!marked) {
    if (overlays) DrawSecondSheet(x1, y1, w, h);
  } else {
    RedLine(x1 - 5, y1 - 10, x2 + 5, y1 - 10);
    RedLine(x1 - 5, y1 - 10, x1 - 5, y2 + 5);
    RedLine(x2 + 5, y1 - 10, x2 + 5, y2 + 5);
    // The bracket reaches down past every overlay thumbnail drawn below.
    int bottom = y2 + 3, previous = y2;
    if (overlays) {
      for (ListNode* node = overlays->Head(); node; node = node->next) {
        TavoOverlay* overlay = static_cast<TavoOverlay*>(node->element);
        if (!overlay || overlay->active) continue;
        bottom = TruncToInt(static_cast<float>(bottom) +
                            static_cast<float>(DocumentHeight) * OverlayThumbnailScale + 8.0f);
        RedLine(x1 - 5, previous, x1 - 5, bottom + 2);
        RedLine(x2 + 5, previous, x2 + 5, bottom + 2);
        previous = bottom;
      }
      if (AnyOverlayActive(overlays)) DrawSecondSheet(x1, y1, w, h);
    }
    RedLine(x1 - 5, bottom + 2, x2 + 5, bottom + 2);
  }
  FillBox(x1, y1, w, h, backg);
  OutlineBox(x1, y1, w, h);
  FillBox(x1 + 4, y1 - 20, w - 8, 16, marked ? kBlack : kWhite);
  if (!marked) {
    DrawName(name, x1 + 6, y1 - 8, kBlack);
  } else {
    ClipTargets(x1 + 4, y1 - 20, w - 8, 16);
    DrawName(name, x1 + 6, y1 - 8, kWhite);
    UnclipTargets();
  }
}

void TavoOverlay::DrawThumbnailFrame(int x1, int y1, int x2, int y2) {
  const int w = x2 - x1, h = y2 - y1;
  if (marked) {
    Pixmap icon = IconPixmap();
    SetDrawFunction(GXcopy);
    ForEachTarget([&](Drawable d, GC gc) {
      XCopyArea(DrawDisplay, icon, d, gc, 0, 0, kIconSize, kIconSize, XCoord(x1 - 15),
                XCoord(static_cast<long long>(y1) + h / 2 - 5));
    });
  }
  FillBox(x1, y1, w, h, kWhite);
  OutlineBox(x1, y1, w, h);
}
