// What the rectangles and the ellipses share: their elements, their
// creation records, the state they exchange and the scaled boxes they draw.
#pragma once
#include <cstddef>
#include <cstdio>

#include "base/XBox.h"
#include "objects/DrawObject.h"

struct MessageRecord;

// "<NAME x=.. y=.. width=.. height=.. fcolor=.. position=..></NAME>".
void WriteFilledElement(FILE* out, const char* name, const ColoredObject& object);
// The same with linewidth and linestyle after fcolor.
void WriteOutlineElement(FILE* out, const char* name, const OutLineObject& object);

// A creation record of `size` bytes with the corners (x, y) and
// (x + width, y + height) as page fractions at 36 to 48.
MessageRecord* EncodeCorners(const DrawObject& object, size_t size, int code, int page,
                             int* length);
// Creation records: the two corners as page fractions, then fcolor at 52
// and 64 (68 bytes), or fcolor, linestyle and linewidth at 52, 56, 60 (64).
MessageRecord* EncodeFilledBox(const ColoredObject& object, int code, int page, int* length);
MessageRecord* EncodeOutlineBox(const OutLineObject& object, int code, int page, int* length);

// SwapState of the box classes: x, y, width, height, fcolor (and linewidth).
StateRecord* SwapFilledState(ColoredObject& object, const StateRecord* state);
StateRecord* SwapOutlineState(OutLineObject& object, const StateRecord* state);

// The shared scaling, with a scaled size of 0 made 1 (positive size) or -1,
// so that filled shapes never vanish at a small zoom.
void FilledScaledRect(const DrawObject& object, float zoom, int* sx, int* sy, int* sw,
                      int* sh);
// The box that a filled rectangle or ellipse of x, y, width, height fills
// at the zoom (drawn unshifted): what FilledScaledRect and ShiftedBox give.
XBox FilledRequestBox(int x, int y, int width, int height, float zoom);

// The box of DrawShape: the offsets added before the truncation.
XBox ShapeBox(const DrawObject& object, int dx, int dy, float zoom);
// XFillRectangle or XDrawRectangle of the box on every target that is set.
void DrawRectangle(const XBox& box, bool fill);

// The box of Draw: a scaled box shifted by the offsets.
XBox ShiftedBox(int sx, int sy, int sw, int sh, int dx, int dy);
