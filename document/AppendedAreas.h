// Where the segments appended to a stroke draw, as small boxes along them:
// a repaint of them draws only what meets their reach, where one box round
// them all may cover the page.
#pragma once
#include <vector>

#include "document/DrawnExtent.h"

class DrawObject;

// Boxes within `page` that hold every pixel the point-list object draws
// and did not draw before its points from `from` on were appended: each
// new segment (from the last old point on) cut into pieces, each piece's
// box reaching as far as its stroke, boxes of neighbouring pieces joined
// where the join covers no more than both. A polygon, whose fill changes
// inside the loop of the new points, and any other object: the one box of
// AppendedExtent. Unbounded: the extent, not bounded.
std::vector<PixelBox> AppendedAreas(DrawObject* object, int from, float zoom, const PixelBox& page,
                                    bool* bounded);
