/*
 * A filled ellipse. It is written, encoded and swapped through the shared box helpers, drawn as an
 * arc fill over a scaled box that keeps at least a pixel, and hit-tested by the distances to its
 * foci.
 */
#include "objects/FilledCirc.h"

#include <cmath>

#include "base/Palette.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/Ellipse.h"

namespace {
}

FilledCirc* FilledCirc::Clone() { return new FilledCirc(x, y, width, height, fcolor, number); }

void FilledCirc::Write(FILE* out) {
  // A zero size writes nothing here, while WriteTemplate writes every size.
  if (width == 0 || height == 0) return;
  WriteFilledElement(out, "FILLEDCIRC", *this);
}

void FilledCirc::WriteTemplate(FILE* out) { WriteFilledElement(out, "FILLEDCIRC", *this); }

void FilledCirc::WritePostScript(FILE* out) {
  // A zero size would divide by zero in the width/height stretch factors.
  if (width == 0 || height == 0) return;
  // Clears any dash list an earlier object left in the PostScript state.
  std::fputs("[] 0 setdash\n", out);
  WritePostScriptEllipse(out, *this, fcolor, "", "fill ");
}

MessageRecord* FilledCirc::Encode(int page, int* length) {
  return EncodeFilledBox(*this, TYPE_FILLED_CIRC, page, length);
}

void FilledCirc::GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) {
  FilledScaledRect(*this, zoom, sx, sy, sw, sh);
}

// No test for a zero size: the scaled box is never empty.
void FilledCirc::Draw(float zoom, int dx, int dy) {
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  int sx, sy, sw, sh;
  GetScaledRect(zoom, &sx, &sy, &sw, &sh);
  DrawEllipse(ShiftedBox(sx, sy, sw, sh, dx, dy), true);
}

void FilledCirc::DrawShape(int dx, int dy, float zoom) {
  // Draws an unfilled arc in whatever colour and function the GCs already hold.
  DrawEllipse(ShapeBox(*this, dx, dy, zoom), false);
}

StateRecord* FilledCirc::SwapState(StateRecord* state) { return SwapFilledState(*this, state); }

void FilledCirc::DrawHandles(float zoom) { DrawEllipseHandles(*this, zoom); }

// Inside the ellipse, or within a band of about 2.5 pixels outside it.
int FilledCirc::Contains(int px, int py) {
  const double hw = static_cast<double>(width) / 2, hh = static_cast<double>(height) / 2;
  // c is the focal distance. For width 10 and height 6 it is sqrt(25 - 9) = 4; a circle gives 0,
  // with both foci at the centre.
  const double c = width < height ? std::sqrt(hh * hh - hw * hw) : std::sqrt(hw * hw - hh * hh);
  double a;
  double sum = FocalDistanceSum(*this, c, px, py, &a);
  // A NaN c, as when a negative size makes the root's argument negative, makes the sum NaN, and
  // the point counts as outside.
  if (std::isnan(sum)) return 0;
  return sum <= a + kHitMargin;
}
