/*
 * The outline of an ellipse inscribed in the stored box. It is cloned, saved as an element,
 * printed as a PostScript ellipse stroke, encoded as an outline box, drawn at a zoom and
 * hit-tested. Draw and DrawShape share the box helpers with other box shapes, and Contains tests a
 * band around the curve through the sum of distances to the foci.
 */
#include "objects/OutLineCirc.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/Palette.h"
#include "base/Zoom.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/Ellipse.h"
#include "objects/PostScriptDash.h"
#include "objects/WideEllipse.h"

namespace {
}

OutLineCirc* OutLineCirc::Clone() {
  return new OutLineCirc(x, y, width, height, fcolor, linewidth, linestyle, number);
}

void OutLineCirc::Write(FILE* out) {
  // A box with a zero side is not saved; WriteTemplate below writes it whatever its size.
  if (width == 0 || height == 0) return;
  WriteOutlineElement(out, "OUTLINECIRC", *this);
}

void OutLineCirc::WriteTemplate(FILE* out) { WriteOutlineElement(out, "OUTLINECIRC", *this); }

void OutLineCirc::WritePostScript(FILE* out) {
  if (width == 0 || height == 0) return;
  WritePostScriptDash(out, linestyle);
  // The cap is butt whatever the style; the width is stretched with the circle.
  std::string head = "0 setlinecap " + std::to_string(linewidth) + " setlinewidth ";
  // head is still alive while the call runs, so its c_str stays valid throughout.
  WritePostScriptEllipse(out, *this, fcolor, head.c_str(), "");
}

MessageRecord* OutLineCirc::Encode(int page, int* length) {
  return EncodeOutlineBox(*this, TYPE_OUTLINE_CIRC, page, length);
}

void OutLineCirc::Draw(float zoom, int dx, int dy) {
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  int sx, sy, sw, sh;
  GetScaledRect(zoom, &sx, &sy, &sw, &sh);
  // This local width hides the member: from here on it is the zoomed line width after XExtent.
  const int width = XExtent(ZoomLineWidth(linewidth, zoom));
  SetLineAttr(width, 0, linestyle);
  const XBox box = ShiftedBox(sx, sy, sw, sh, dx, dy);
  // When ArcOverflows holds for this box and stroke width, the ring is drawn by FillWideEllipse
  // rather than as a stroked arc.
  if (ArcOverflows(box, width))
    FillWideEllipse(box, width);
  else
    DrawEllipse(box, false);
}

void OutLineCirc::DrawShape(int dx, int dy, float zoom) {
  // No colour, function or line setup here: the outline is drawn with whatever the context already
  // holds.
  DrawEllipse(ShapeBox(*this, dx, dy, zoom), false);
}

StateRecord* OutLineCirc::SwapState(StateRecord* state) { return SwapOutlineState(*this, state); }

void OutLineCirc::DrawHandles(float zoom) { DrawEllipseHandles(*this, zoom); }

// A band round the curve; the focal distance comes from the difference of
// the squared half axes truncated to an integer, vertical minus horizontal.
int OutLineCirc::Contains(int px, int py) {
  const double hw = static_cast<double>(width) / 2, hh = static_cast<double>(height) / 2;
  // For a 100 x 60 box: hw 50, hh 30, diff 900 - 2500 = -1600, so c = 40.
  const long long diff = TruncToInt(hh * hh - hw * hw);
  const double c = std::sqrt(static_cast<double>(std::llabs(diff)));
  double a;
  double sum = FocalDistanceSum(*this, c, px, py, &a);
  // Integer division before widening: a line width of 3 gives half 1.
  const double half = linewidth / 2;
  // A NaN sum counts as a miss.
  if (std::isnan(sum)) return 0;
  return a - kHitMargin - half <= sum && sum <= a + kHitMargin + half;
}
