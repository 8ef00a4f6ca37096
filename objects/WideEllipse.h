// Outline ellipses too wide for the server: X draws nothing for an arc
// whose line width and size together pass its 16-bit extents, so such an
// outline is filled here as the area its stroke covers.
#pragma once
#include "base/XBox.h"

// True when the server would draw nothing of the box's outline at the
// line width.
bool ArcOverflows(const XBox& box, int linewidth);

// Fills, on every target that is set, what the outline of the ellipse in
// the box covers at the line width: every point on a normal of the curve
// within half the width of it.
void FillWideEllipse(const XBox& box, int linewidth);
