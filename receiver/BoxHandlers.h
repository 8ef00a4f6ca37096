// Creation units (kind 3) that do not undo a deletion: each makes one object
// with the unit's number n on page p, in the page's current layer and its
// display list. Coordinates are page pixels, already converted.
#pragma once

class TavoPageList;

// Rectangles and ellipses: the corners are put in order (smaller first), so
// width and height are never negative; drawn at once at zoom 1.0.
void CreateFilledRect(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                      int fcolor);
void CreateOutLineRect(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                       int fcolor, int linewidth, int linestyle);
void CreateFilledCirc(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                      int fcolor);
void CreateOutLineCirc(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                       int fcolor, int linewidth, int linestyle);
