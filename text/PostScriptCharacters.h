// The PostScript strings that the text objects show.
#pragma once
#include <cstdio>

// Parentheses and backslashes escaped, the accented Latin-1 letters as the
// codes of the prologue's re-encoding, control bytes (CR, LF and the rest,
// and DEL) as octal escapes; anything else as it is.
void WritePostScriptCharacter(FILE* out, char c);

// The font re-encoded, selected at the size, the colour, the pen at (x, y)
// and the opening parenthesis of the string. The font name is written as
// one PostScript name: white space, delimiters, '%' and bytes outside
// printable ASCII become '_', and it is cut at 120 bytes.
void WritePostScriptShowStart(FILE* out, const char* font, int size, int colour, long long x,
                              long long y);
