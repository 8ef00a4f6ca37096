// Drawing of text lines and the test that a drawing target is there.
#pragma once
#include <X11/Xlib.h>

#include <cstddef>

// True when the drawing context has a window or a backing pixmap.
bool HasDrawTarget();

// Text of the size at the zoom is large enough to draw as characters
// (above 1.5 pixels); smaller text is shown as a box.
inline bool Readable(float size, float zoom) { return static_cast<double>(size * zoom) > 1.5; }

// XDrawString of one line on every target that is set, with the GCs as
// they are; `font` is the font the GCs hold. X coordinates are 16-bit: a
// line whose origin lies outside them is left out rather than drawn at a
// wrapped-round place. A line too long for one request goes in pieces,
// each where the one before it ended, until the pen is past the range.
void DrawTextLine(Font font, long long x, long long y, const char* chars, size_t length);
// The same in pieces of at most `piece` characters.
void DrawTextPieces(Font font, long long x, long long y, const char* chars, size_t length,
                    size_t piece);
// The most characters that one XDrawString request on the display carries.
size_t TextPieceLength(Display* display);
