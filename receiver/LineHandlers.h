// Creation units for lines and for the point-list objects that are made of
// the lines sent before them.
#pragma once
#include <X11/Xlib.h>

#include <vector>

class DrawObject;
class TavoDrawList;
class TavoPageList;

// A line from (x1, y1) to (x2, y2), width and height negative when it runs
// left or up; drawn at once.
void CreateLine(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2, int unused,
                int fcolor, int linewidth, int linestyle, int arrowstyle);
// The objects numbered first to last in the page's current layer become the
// new object's points (the start and end of the one numbered first, the
// ends of the others, in layer order), leave the layer and are destroyed. Only the filled polygon is
// drawn at once: the strokes' segments are on the window already.
void CreateFreeHand(TavoPageList* doc, int p, int n, int fcolor, int linewidth, int first,
                    int last);
void CreateFilledPoly(TavoPageList* doc, int p, int n, int fcolor, int linewidth, int first,
                      int last);
void CreatePolyLines(TavoPageList* doc, int p, int n, int fcolor, int linewidth, int linestyle,
                     int first, int last);

// The points of the layer's objects numbered first to last, in layer order:
// the start and end of the one numbered first, the end of every other; no
// more objects than the range has numbers. Those objects are marked
// selected (and added to `taken` when given) and every other object of the
// layer unmarked. CollectSegments asks the
// layer's index; CollectSegmentsByWalk walks the whole layer, for ranges
// wider than the layer, with the same results.
std::vector<XPoint> CollectSegments(TavoDrawList* layer, int first, int last,
                                    std::vector<DrawObject*>* taken = nullptr);
std::vector<XPoint> CollectSegmentsByWalk(TavoDrawList* layer, int first, int last,
                                          std::vector<DrawObject*>* taken = nullptr);
