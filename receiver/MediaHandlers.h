// Creation units for images and formulas, drawn at once.
#pragma once

class TavoPageList;

// An image file named relative to the working directory, between the two
// corners as given; a file that cannot be read makes nothing.
void CreateImage(const char* name, int p, int n, int x1, int y1, int x2, int y2);
// A formula at (x, y), typeset from its source.
void CreateFormel(TavoPageList* doc, int p, int n, int x, int y, const char* formula,
                  const char* font, float size, int colour);
