// Drawing of text lines and the test that a drawing target is there.
#pragma once
#include <cstddef>

// True when the drawing context has a window or a backing pixmap.
bool HasDrawTarget();

// Text of the size at the zoom is large enough to draw as characters
// (above 1.5 pixels); smaller text is shown as a box.
inline bool Readable(float size, float zoom) { return static_cast<double>(size * zoom) > 1.5; }

// XDrawString of one line on every target that is set, with the GCs as
// they are. X coordinates are 16-bit: a line whose origin lies outside them
// is left out rather than drawn at a wrapped-round place.
void DrawTextLine(long long x, long long y, const char* chars, size_t length);
