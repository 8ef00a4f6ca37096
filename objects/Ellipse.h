// What the two ellipse classes share: the full arc, the edge-midpoint
// handles, the foci of the hit tests and the PostScript arc.
#pragma once
#include <cstdio>

#include "base/XBox.h"
#include "objects/DrawObject.h"

constexpr int kFullCircle = 360 * 64;  // X arc angles are in 1/64 degree

// XDrawArc (outline) or XFillArc of the box on every target that is set;
// a filled box one pixel across or less is filled as a rectangle.
void DrawEllipse(const XBox& box, bool fill);

// Handles on the four edge midpoints: left, top, bottom, right.
void DrawEllipseHandles(const DrawObject& object, float zoom);

// The sum of the distances from (px, py) to the ellipse's foci, with the
// focal distance c and the major axis a; NaN when c is not a number.
double FocalDistanceSum(const DrawObject& object, double c, int px, int py, double* a);

// The PostScript ellipse: a circle of radius height/2 in a system moved to
// the centre and stretched by width/height. `head` is what comes between
// the colour and the translation (line attributes of an outline), `paint`
// what comes after the stretch is undone ("fill " or "").
void WritePostScriptEllipse(FILE* out, const DrawObject& object, int fcolor, const char* head,
                            const char* paint);
