/*
 * An open polyline built on FreeHand's points. Clone passes CopyPoints() to the new object, Draw
 * strokes the segments at the zoomed width, and Write and Encode save the points together with the
 * line style.
 */
#include "objects/PolyLines.h"

#include "base/Palette.h"
#include "base/Zoom.h"
#include "objects/DrawContext.h"
#include "objects/PostScriptDash.h"
#include "objects/Segment.h"

PolyLines* PolyLines::Clone() {
  return new PolyLines(x, y, width, height, fcolor, linewidth, linestyle, CopyPoints(), count,
                       number);
}

void PolyLines::Draw(float zoom, int dx, int dy) {
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  SetLineAttr(ZoomValue(linewidth, zoom), 0, linestyle);
  DrawSegments(zoom, dx, dy, false);
}

void PolyLines::Write(FILE* out) { WriteElement(out, "POLYLINES", true); }

void PolyLines::WritePostScript(FILE* out) {
  // With no points nothing is printed, not even the dash line.
  if (PointCount() == 0) return;
  WritePostScriptDash(out, linestyle);
  // Solid lines print with round caps and joins, dashed ones with butt caps.
  WritePostScriptPath(out, linestyle == 0 ? "1 setlinecap 1 setlinejoin" : "0 setlinecap",
                      "stroke\n");
}

MessageRecord* PolyLines::Encode(int page, int* length) {
  return EncodePoints(TYPE_POLYLINES, 60, linestyle, 0, page, length);
}
