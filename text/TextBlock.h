// Measuring and walking text that may hold line feeds.
#pragma once
#include <X11/Xlib.h>

#include <cstddef>

// Calls line(k, start, length) for every line of the text, k from 0; the
// line feeds are not part of the lines. A final line feed ends its line
// and starts an empty one.
template <class Line>
void ForEachTextLine(const char* text, size_t length, Line line) {
  if (!text) return;
  int k = 0;
  size_t start = 0;
  for (size_t i = 0; i <= length; i++) {
    if (i == length || text[i] == '\n') {
      line(k++, text + start, i - start);
      start = i + 1;
    }
  }
}

// The width of one line of any length in the font. XTextWidth sums in an
// int, so it is asked piece by piece, each piece short enough that its sum
// cannot overflow, and the pieces are added in 64 bits.
long long TextLineWidth(XFontStruct* info, const char* chars, size_t n);

// The widest line of the text in the font (0 without font or text), held
// to the int range.
int TextBlockWidth(XFontStruct* info, const char* text);
// The number of lines times the line height; a final line feed adds no
// line, an empty text is one line.
int TextBlockHeight(int lineHeight, const char* text);
