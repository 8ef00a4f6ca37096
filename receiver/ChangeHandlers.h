// Changes of an existing object (kind 13) other than its text and its
// grouping. Each finds object n on page p; a missing object, or one without
// the attribute, is left as it is, and the page is redrawn all the same
// (a font change redraws only when it found its object).
#pragma once

class TavoPageList;

void RaiseObject(TavoPageList* doc, int p, int n);
void LowerObject(TavoPageList* doc, int p, int n);
void MoveObject(TavoPageList* doc, int p, int n, int dx, int dy);
void SetObjectLineWidth(TavoPageList* doc, int p, int n, int linewidth);
void SetObjectLineStyle(TavoPageList* doc, int p, int n, int linestyle);
void SetObjectArrowStyle(TavoPageList* doc, int p, int n, int arrowstyle);
// Of a text, only the item numbered n changes.
void SetObjectColour(TavoPageList* doc, int p, int n, int colour);
void SetObjectFontSize(TavoPageList* doc, int p, int n, float size);
void SetObjectFont(TavoPageList* doc, int p, int n, const char* font);
// A stroke holds at most this many points: those past it are dropped, with
// one line on standard error.
constexpr int kMaxStrokePoints = 1 << 20;
// floats holds length / 8 points in page pixels, x and y alternating; only
// what the new segments draw is repainted.
void AppendPoints(TavoPageList* doc, int p, int n, const float* floats, int length, int unused1,
                  int unused2);
// A copy of object n, moved by (dx, dy) and numbered copy, in the layer that
// holds the original (the current layer when none does), on top of the
// page; a group's copy with its members in their order, but for those that
// a deletion of their own hides. A deleted object is not copied.
void DuplicateObject(TavoPageList* doc, int p, int n, int copy, int dx, int dy);
