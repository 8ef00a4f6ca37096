// What rectangles and ellipses share: elements, records, state and scaled boxes.
#include "objects/BoxShape.h"

#include "base/EncodeRecord.h"
#include "base/PageFraction.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/Targets.h"

void WriteFilledElement(FILE* out, const char* name, const ColoredObject& o) {
  // The position is written as its integer value.
  std::fprintf(out, "<%s x=%d y=%d width=%d height=%d fcolor=%d position=%d></%s>\n", name, o.x,
               o.y, o.width, o.height, o.fcolor, static_cast<int>(o.position), name);
}

void WriteOutlineElement(FILE* out, const char* name, const OutLineObject& o) {
  std::fprintf(out,
               "<%s x=%d y=%d width=%d height=%d fcolor=%d linewidth=%d linestyle=%d "
               "position=%d></%s>\n",
               name, o.x, o.y, o.width, o.height, o.fcolor, o.linewidth, o.linestyle,
               static_cast<int>(o.position), name);
}

MessageRecord* EncodeCorners(const DrawObject& o, size_t size, int code, int page, int* length) {
  MessageRecord* record = NewEncodedRecord(size, KIND_OBJECT, o.number, code, page, length);
  // The corners are worked out in long long so that x+width cannot overflow int before
  // PageFractionX is applied.
  long long x = o.x, y = o.y;
  record->PutFloat(CornerFields::kX1, PageFractionX(x));
  record->PutFloat(CornerFields::kY1, PageFractionY(y));
  record->PutFloat(CornerFields::kX2, PageFractionX(x + o.width));
  record->PutFloat(CornerFields::kY2, PageFractionY(y + o.height));
  return record;
}

MessageRecord* EncodeFilledBox(const ColoredObject& o, int code, int page, int* length) {
  MessageRecord* record = EncodeCorners(o, BoxFields::kFilledLength, code, page, length);
  record->PutWord(BoxFields::kColour, o.fcolor);
  // A filled box writes its colour into two fields, kColour and kFilledColourAgain.
  record->PutWord(BoxFields::kFilledColourAgain, o.fcolor);
  return record;
}

MessageRecord* EncodeOutlineBox(const OutLineObject& o, int code, int page, int* length) {
  MessageRecord* record = EncodeCorners(o, BoxFields::kOutlineEnd, code, page, length);
  record->PutWord(BoxFields::kColour, o.fcolor);
  record->PutWord(BoxFields::kStyle, o.linestyle);
  record->PutWord(BoxFields::kWidth, o.linewidth);
  return record;
}

StateRecord* SwapFilledState(ColoredObject& o, const StateRecord* state) {
  // Every field is saved before any is overwritten, and the caller owns the record that is
  // returned. A null state saves the current values without changing anything.
  StateRecord* previous = new StateRecord;
  previous->x = o.x;
  previous->y = o.y;
  previous->width = o.width;
  previous->height = o.height;
  previous->fcolor = o.fcolor;
  if (state) {
    o.x = state->x;
    o.y = state->y;
    o.width = state->width;
    o.height = state->height;
    o.fcolor = state->fcolor;
  }
  return previous;
}

StateRecord* SwapOutlineState(OutLineObject& o, const StateRecord* state) {
  // SwapFilledState does not touch linewidth, so the line width saved here is still the old one.
  StateRecord* previous = SwapFilledState(o, state);
  previous->linewidth = o.linewidth;
  if (state) o.linewidth = state->linewidth;
  return previous;
}

namespace {
void ScaleFilled(int x, int y, int width, int height, float zoom, int* sx, int* sy, int* sw,
                 int* sh) {
  *sx = ZoomValue(x, zoom);
  *sy = ZoomValue(y, zoom);
  *sw = ZoomValue(width, zoom);
  *sh = ZoomValue(height, zoom);
  // When a nonzero size zooms down to 0 it becomes 1 or -1, so small shapes still show. A size of
  // 0 also becomes -1, because 0 is not greater than 0.
  if (*sw == 0) *sw = width > 0 ? 1 : -1;
  if (*sh == 0) *sh = height > 0 ? 1 : -1;
}
}  // namespace

void FilledScaledRect(const DrawObject& o, float zoom, int* sx, int* sy, int* sw, int* sh) {
  ScaleFilled(o.x, o.y, o.width, o.height, zoom, sx, sy, sw, sh);
}

XBox FilledRequestBox(int x, int y, int width, int height, float zoom) {
  int sx, sy, sw, sh;
  ScaleFilled(x, y, width, height, zoom, &sx, &sy, &sw, &sh);
  // There is no shift here, so the box stays in zoomed coordinates.
  return ShiftedBox(sx, sy, sw, sh, 0, 0);
}

XBox ShapeBox(const DrawObject& o, int dx, int dy, float zoom) {
  // Unlike FilledScaledRect, this does not force a size that zooms to 0 up to 1 or -1.
  return NormalBox(ZoomShifted(o.x, zoom, dx), ZoomShifted(o.y, zoom, dy),
                   ZoomValue(o.width, zoom), ZoomValue(o.height, zoom));
}

XBox ShiftedBox(int sx, int sy, int sw, int sh, int dx, int dy) {
  // The shift is added in long long so that sx+dx cannot overflow int.
  return NormalBox(static_cast<long long>(sx) + dx, static_cast<long long>(sy) + dy, sw, sh);
}

void DrawRectangle(const XBox& box, bool fill) {
  ForEachTarget([&](Drawable target, GC gc) {
    // Each target is filled or outlined with its own GC, using the same box every time.
    if (fill)
      XFillRectangle(DrawDisplay, target, gc, box.x, box.y, box.width, box.height);
    else
      XDrawRectangle(DrawDisplay, target, gc, box.x, box.y, box.width, box.height);
  });
}
