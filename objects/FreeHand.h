// A freehand stroke: a solid open polyline through a list of points. The
// other point-list objects derive from it and share its points, its
// moving, its handles and most of its writing.
#pragma once
#include <X11/Xlib.h>

#include <memory>

#include "objects/DrawObject.h"
#include "objects/SegmentRuns.h"

class FreeHand : public OutLineObject {
 public:
  // Takes the array (allocated with new[]) without copying it.
  FreeHand(int x, int y, int width, int height, int fcolor, int linewidth, XPoint* points,
           int count, int number)
      : OutLineObject(x, y, width, height, fcolor, linewidth, 0, number),
        count(count),
        points(points) {}
  ~FreeHand() override { delete[] points; }
  FreeHand(const FreeHand&) = delete;
  FreeHand& operator=(const FreeHand&) = delete;

  FreeHand* Clone() override;
  int GetType() override { return TYPE_FREEHAND; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void DrawHandles(float zoom) override;
  void Move(int dx, int dy) override;
  int Contains(int px, int py) override;
  void WriteTemplate(FILE* out) override;

  // The points there are: none without an array or with a count below 1.
  int PointCount() const { return points && count > 0 ? count : 0; }
  // Draws only the segments from point `from` - 1 on, as Draw draws them:
  // what points appended from `from` on add, over a stroke already drawn.
  void DrawAppended(float zoom, int from);
  // Adds k points after the last. The array grows by doubling, so a stroke
  // that arrives in many pieces copies each point a bounded number of times;
  // a long stroke's runs take the new points in at once.
  void AppendPoints(const XPoint* added, int k);
  // The boxes of the segments' runs, for a stroke of kLongStroke points or
  // more; null for a shorter one, which tests each of its few segments.
  const SegmentRuns* Runs();
  static constexpr int kLongStroke = 4 * SegmentRuns::kRun;

  int count;        // number of points
  XPoint* points;   // absolute page pixels; owned

 protected:
  // A new copy of the points (null when there are none).
  XPoint* CopyPoints() const;
  // The segments from each point to the next (and back to the first when
  // closed), each scaled with the offset added before the truncation.
  void DrawSegments(float zoom, int dx, int dy, bool closed);
  // The element head (its text up to the closing '>'), a pt line per
  // point, and the closing tag.
  void WriteElement(FILE* out, const char* name, bool withStyle);
  // The path from the first point through the others: "newpath", the
  // first point, the colour, the cap text and the line width, a lineto per
  // further point, then the paint text. The caller tests for points.
  void WritePostScriptPath(FILE* out, const char* caps, const char* paint);
  // The creation record naming the line objects that carried the segments.
  MessageRecord* EncodePoints(int code, size_t size, int word40, int word56, int page,
                              int* length);
  // x, y and fcolor (and linewidth when asked) exchanged; the points follow.
  StateRecord* SwapPointState(StateRecord* state, bool withLineWidth);

 private:
  // Room for points in the array that AppendPoints made; an array set
  // from outside (points != roomOf_) has room for count points only.
  int room_ = 0;
  const XPoint* roomOf_ = nullptr;
  int drawFrom_ = 1;  // the first point whose segment DrawSegments draws
  std::unique_ptr<SegmentRuns> runs_;  // made once the stroke is long
};
