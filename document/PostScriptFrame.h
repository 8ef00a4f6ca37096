// Where a page lands on the sheet.
#pragma once
#include <cstdio>

// The margin kept free on every side of the sheet, in points.
constexpr int kSheetMargin = 20;

// Writes the transformation that takes the page's fragments (x, and y as
// PaperHeight - y) onto the sheet: the whole page, its proportions kept, as
// large as the sheet less its margins allows and centred on it; in
// landscape turned a quarter to the left, the page's top at the sheet's
// left edge. Needs the paper globals that the prologue sets.
void WritePostScriptFrame(FILE* out);
