/*
 * A filled rectangle: written, encoded and swapped through the shared box helpers, and drawn as a
 * filled box scaled to at least a pixel.
 */
#include "objects/FilledRect.h"

#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"

FilledRect* FilledRect::Clone() { return new FilledRect(x, y, width, height, fcolor, number); }

void FilledRect::Write(FILE* out) {
  if (width == 0 || height == 0) return;
  WriteFilledElement(out, "FILLEDRECT", *this);
}

void FilledRect::WriteTemplate(FILE* out) { WriteFilledElement(out, "FILLEDRECT", *this); }

void FilledRect::WritePostScript(FILE* out) {
  // Zero-size rectangles are left out here, but WriteTemplate writes them.
  if (width == 0 || height == 0) return;
  long long h = height;
  std::fputs("[] 0 setdash\n", out);
  // The path starts at the top-left corner in PostScript's upward y and goes down, right, then up.
  // For x 10, y 20, size 30 by 40 on a paper 800 high, it visits (10,780), (10,740), (40,740),
  // (40,780). h is negated in long long.
  std::fprintf(out,
               "newpath %d %lld moveto c%d 0 %lld rlineto %d 0 rlineto 0 %d rlineto closepath "
               "fill\n",
               x, static_cast<long long>(PaperHeight) - y, fcolor, -h, width, height);
}

MessageRecord* FilledRect::Encode(int page, int* length) {
  return EncodeFilledBox(*this, TYPE_FILLED_RECT, page, length);
}

void FilledRect::GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) {
  FilledScaledRect(*this, zoom, sx, sy, sw, sh);
}

void FilledRect::Draw(float zoom, int dx, int dy) {
  // The scaled box would keep a pixel, so a zero-size rectangle is stopped here and draws nothing
  // at any zoom.
  if (width == 0 || height == 0) return;
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  int sx, sy, sw, sh;
  GetScaledRect(zoom, &sx, &sy, &sw, &sh);
  DrawRectangle(ShiftedBox(sx, sy, sw, sh, dx, dy), true);
}

void FilledRect::DrawShape(int dx, int dy, float zoom) {
  DrawRectangle(ShapeBox(*this, dx, dy, zoom), false);
}

StateRecord* FilledRect::SwapState(StateRecord* state) { return SwapFilledState(*this, state); }
