// The telepointer: its image, drawn on the window only.
#include "objects/TavoPointer.h"

#include <algorithm>

#include "base/EncodeRecord.h"
#include "base/PageFraction.h"
#include "base/Palette.h"
#include "base/UnitLayouts.h"
#include "base/XBox.h"
#include "base/Zoom.h"
#include "objects/DrawContext.h"
#include "objects/TelepointerIcon.h"

Pixmap TelepointerMask = 0;
Pixmap TelepointerPixmap = 0;
// This is cleared only at the end of BuildImage, so a pointer made before any window exists leaves
// it set, and a later BuildImage does the work.
int TelepointerImagePending = 1;

namespace {
constexpr int kPointerNumber = -99;
}  // namespace

TavoPointer::TavoPointer() : TavoPointer(0, 0, 0) {}

TavoPointer::TavoPointer(int px, int py, int initial_status)
    : DrawObject(px, py, kPointerSize, kPointerSize, kPointerNumber), status(initial_status) {
  // A virtual call inside a constructor runs TavoPointer's own BuildImage, which does nothing
  // until DrawWindow is set.
  BuildImage();
}

void TavoPointer::MoveTo(int px, int py) {
  x = px;
  y = py;
  // Moving the pointer also shows it.
  status = 1;
}

void TavoPointer::Write(FILE* out) {
  std::fprintf(out, "<POINTER x=%d y=%d status=%d></POINTER>\n", x, y, status);
}

MessageRecord* TavoPointer::Encode(int page, int* length) {
  MessageRecord* record =
      NewEncodedRecord(PointerFields::kLength, KIND_OBJECT, number, TYPE_POINTER, page, length);
  // Only the position is sent, as page fractions; status is not.
  record->PutFloat(PointerFields::kX, PageFractionX(x));
  record->PutFloat(PointerFields::kY, PageFractionY(y));
  return record;
}

void TavoPointer::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  // The offsets are added in long long before SaturateInt narrows them, so a position near the int
  // limits cannot overflow. For example, x = 100, y = 50 gives 65, 44, 107, 86.
  long long px = x, py = y;
  *x1 = SaturateInt(px - 35);
  *y1 = SaturateInt(py - 6);
  *x2 = SaturateInt(px + 7);
  *y2 = SaturateInt(py + 36);
}

void TavoPointer::BuildImage() {
  if (!DrawWindow || !TelepointerImagePending) return;
  if (!TelepointerMask)
    TelepointerMask = XCreateBitmapFromData(
        DrawDisplay, DrawWindow, reinterpret_cast<const char*>(TelepointerMaskBits.data()),
        kPointerSize, kPointerSize);
  if (!TelepointerPixmap)
    TelepointerPixmap =
        XCreatePixmap(DrawDisplay, DrawWindow, kPointerSize, kPointerSize,
                      DefaultDepth(DrawDisplay, DefaultScreen(DrawDisplay)));
  XGCValues values;
  values.function = GXcopy;
  GC scratch = XCreateGC(DrawDisplay, TelepointerPixmap, GCFunction, &values);
  int current = -1;
  // Entry i * 32 + j holds the pixel at column 31 - i, row 31 - j, and it is drawn at that place.
  // The foreground changes only when the index changes. Transparent pixels are drawn with palette
  // 0, and the mask hides them.
  for (int i = 0; i < kPointerSize; i++) {
    for (int j = 0; j < kPointerSize; j++) {
      int index = TelepointerIcon[i * kPointerSize + j];
      if (index != current) {
        XSetForeground(DrawDisplay, scratch, PalettePixel(index));
        current = index;
      }
      XDrawPoint(DrawDisplay, TelepointerPixmap, scratch, kPointerSize - 1 - i,
                 kPointerSize - 1 - j);
    }
  }
  XFreeGC(DrawDisplay, scratch);
  TelepointerImagePending = 0;
}

// If x zooms to 100, the corner's x is 70. A tip left of 30 gives 0, and the tip then no longer
// lies under the hot spot.
void TavoPointer::Corner(float zoom, long long* cx, long long* cy) const {
  *cx = std::max(0LL, static_cast<long long>(ZoomValue(x, zoom)) - kPointerHotX);
  *cy = std::max(0LL, static_cast<long long>(ZoomValue(y, zoom)) - kPointerHotY);
}

void TavoPointer::Draw(float zoom, int, int) {
  if (!status || !DrawWindow) return;
  // Without an image there is nothing to copy (and a copy from no pixmap
  // would be an X error).
  if (!TelepointerPixmap || !TelepointerMask) return;
  long long cx, cy;
  Corner(zoom, &cx, &cy);
  XBox corner = NormalBox(cx, cy, kPointerSize, kPointerSize);
  // The copy is always plain, whatever function earlier drawing left.
  ForgetDrawState();
  XSetFunction(DrawDisplay, DrawWindowGC, GXcopy);
  // The clip origin lines the mask up with the copied image. The mask is removed after the copy so
  // that later drawing with DrawWindowGC is not clipped to the arrow.
  XSetClipOrigin(DrawDisplay, DrawWindowGC, corner.x, corner.y);
  XSetClipMask(DrawDisplay, DrawWindowGC, TelepointerMask);
  XCopyArea(DrawDisplay, TelepointerPixmap, DrawWindow, DrawWindowGC, 0, 0, kPointerSize,
            kPointerSize, corner.x, corner.y);
  XSetClipMask(DrawDisplay, DrawWindowGC, None);
}
