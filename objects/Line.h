// A straight segment across the box from one corner to the opposite one,
// with optional arrow heads at either end.
#pragma once
#include "objects/ArrowHead.h"
#include "objects/DrawObject.h"

class Line : public OutLineObject {
 public:
  Line(int x, int y, int width, int height, int ori, int fcolor, int linewidth, int linestyle,
       int arrowstyle, int direction, int number, int extra1, int extra2)
      : OutLineObject(x, y, width, height, fcolor, linewidth, linestyle, number),
        ori(ori),
        direction(direction),
        arrowstyle(arrowstyle),
        extra1(extra1),
        extra2(extra2) {}

  Line* Clone() override;
  int GetType() override { return TYPE_LINE; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void DrawHandles(float zoom) override;
  int Contains(int px, int py) override;
  void WriteTemplate(FILE* out) override;

  // The start and end points of a box (x, y, w, h) by ori and direction.
  void Ends(long long bx, long long by, long long bw, long long bh, HeadPoint* start,
            HeadPoint* end) const;

  int ori;         // 0: from (x, y + height) to (x + width, y); else (x, y) to the far corner
  int direction;   // 0: starts at the first of those points; else at the second
  int arrowstyle;  // 0 none, 1 head at the end, 2 at the start, 3 both
  int extra1, extra2;

 protected:
  // What a line with heads shares with Arrow on the screen: the head width
  // and the ends of the box to draw, after the length test (false: nothing
  // is drawn at all). Sets the line attributes for the head width.
  bool HeadedEnds(float zoom, int dx, int dy, HeadPoint* start, HeadPoint* end, int* w);
  void WriteElement(FILE* out);

 private:
  void DrawHeads(float zoom, int dx, int dy);
  void WritePostScriptHeads(FILE* out);
};
