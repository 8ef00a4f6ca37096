// The one construction of an arrow head, shared by the screen and
// PostScript: a triangle about 2.6 w long and 2.4 w wide at its base,
// measured back from the tip along the shaft.
#pragma once
#include <cstdio>

#include "objects/Segment.h"

struct HeadPoint {
  long long x, y;
};

struct ArrowHeadShape {
  double px, py;     // where the base crosses the shaft
  HeadPoint base;    // P truncated
  HeadPoint q1, q2;  // the flanks
  HeadPoint tip;
  // The outline as drawn: Q2-E, Q2-P', E-Q1, Q1-Q2, Q2-E.
  Segment strokes[5];
};

// tail is the other end of the shaft, tip the end that carries the head.
ArrowHeadShape ArrowHead(HeadPoint tail, HeadPoint tip, int width);

// The five strokes on one target, with its GC as it is.
void DrawHeadOn(Drawable target, GC gc, const ArrowHeadShape& head);

// One PostScript stroke from (x1, y1) to (x2, y2), round caps and joins.
void WritePostScriptStroke(FILE* out, const Segment& segment, int fcolor, int linewidth);
// The head's five strokes.
void WritePostScriptHead(FILE* out, const ArrowHeadShape& head, int fcolor, int linewidth);
