/*
 * Runs the scanner over one formula's source after resetting FormulaState, and gathers what the
 * rules emit. Rule lines go straight into the static table, which stops taking them two slots
 * short of its end so the Text and the closing null always fit. Text items are chained through
 * prev and next as they are made. Once the scan ends, the first of the chain is found and wrapped
 * in one Text placed after the lines.
 */
#include "text/FormulaLayout.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/Zoom.h"
#include "objects/Line.h"
#include "text/Text.h"
#include "text/TextItem.h"

FormulaStateRecord FormulaState;

namespace {
constexpr int kRuleWidth = 2;
// Room kept at the end of the table for the Text and the null.
constexpr int kMaxLines = kFormulaParts - 2;
}  // namespace

// Each item's x offset is from the right end of the item before (the formula's x for the first),
// and its y offset from the formula's y. For example, items at x 100 and then 135, with the first
// 30 wide, get x offsets 0 and 5.
void EmitFormulaText(int x, int y, const char* font, float size, const char* text, int length) {
  FormulaStateRecord& s = FormulaState;
  TextItem* item =
      new TextItem(0, 0, SaturateInt(static_cast<long long>(x) - s.itemOriginX),
                   SaturateInt(static_cast<long long>(y) - s.itemOriginY), 0, s.colour, text,
                   length, size, font, -1, -1, 1.0f);
  if (s.lastItem) {
    s.lastItem->next = item;
    item->prev = s.lastItem;
  }
  s.lastItem = item;
  const long long w = item->textWidth;
  s.itemOriginX = SaturateInt(x + w);
  s.penX = SaturateInt(s.penX + w);
}

void EmitFormulaText(int x, int y, const char* font, float size, const char* text) {
  EmitFormulaText(x, y, font, size, text, static_cast<int>(std::strlen(text)));
}

void EmitFormulaLine(long long x1, long long y1, long long x2, long long y2) {
  FormulaStateRecord& s = FormulaState;
  if (s.partCount >= kMaxLines) return;
  const int left = SaturateInt(x1), top = SaturateInt(y1);
  s.parts[s.partCount++] =
      new Line(left, top, SaturateInt(SaturateInt(x2) - static_cast<long long>(left)),
               SaturateInt(SaturateInt(y2) - static_cast<long long>(top)), 0, s.colour,
               kRuleWidth, 0, 0, 0, -1, 0, 0);
}

DrawObject** FormulaLayout(int x, int y, int colour, const char* source, const char* font,
                           float size) {
  FormulaStateRecord& s = FormulaState;
  for (int& kind : s.groupKind) kind = 0;
  s.penX = s.itemOriginX = x;
  s.penY = s.itemOriginY = y;
  s.colour = colour;
  const int wholeSize = TruncToInt(size);
  s.size = wholeSize;
  // s.font points into this copy only while the scan runs, and it is set back to null right after.
  const std::string fontCopy = font ? font : "";
  s.font = fontCopy.c_str();
  s.depth = 0;
  s.overflow = 0;
  s.partCount = 0;
  s.lastItem = nullptr;

  if (source) {
    const size_t n = std::min<size_t>(std::strlen(source), INT_MAX);
    ScanFormulaSource(source, static_cast<int>(n));
  }
  s.font = nullptr;

  if (s.lastItem) {
    TextItem* first = s.lastItem;
    while (first->prev) first = first->prev;
    s.parts[s.partCount++] = new Text(x, y, 0, 0, first, wholeSize, -1, 1.0f);
    s.lastItem = nullptr;
  }
  s.parts[s.partCount] = nullptr;
  return s.parts;
}
