// The formula typesetter: one pass of the scanner over a formula's source
// moves a pen, changes the size and opens and closes groups; it makes rule
// lines and one Text of items, returned in a static table.
#pragma once

class DrawObject;
class TextItem;

constexpr int kFormulaGroups = 10;
constexpr int kFormulaParts = 200;  // the lines, the Text and the null

// The fonts of a formula's symbols, bold marks and plain marks.
inline constexpr char kSymbolFont[] = "Symbol";
inline constexpr char kBoldFont[] = "Times-Bold";
inline constexpr char kRomanFont[] = "Times-Roman";

struct FormulaStateRecord {
  int penX = 0;
  int penY = 0;
  int itemOriginX = 0;  // right end of the last item, the formula's x before the first
  int itemOriginY = 0;  // the formula's y
  int colour = 0;
  int size = 0;
  const char* font = nullptr;  // the formula's font, valid during one call
  int depth = 0;
  int groupKind[kFormulaGroups] = {};
  int groupX[kFormulaGroups] = {};
  // Openers met while every group slot was taken: their separators and
  // closers are matched against this count and set nothing.
  int overflow = 0;
  TextItem* lastItem = nullptr;
  int partCount = 0;
  DrawObject* parts[kFormulaParts] = {};
};

extern FormulaStateRecord FormulaState;

// The parts of a formula: its lines in the order made, then its Text (none
// when no item was emitted), then a null. The table is overwritten by the
// next call: copy the entries first.
DrawObject** FormulaLayout(int x, int y, int colour, const char* source, const char* font,
                           float size);

// One item with its left end at (x, y) on its baseline; the pen advances by
// its width from where it stood.
void EmitFormulaText(int x, int y, const char* font, float size, const char* text);
// The same for a text of a given length (a run cut from the source).
void EmitFormulaText(int x, int y, const char* font, float size, const char* text, int length);
// A rule line of width 2 drawn from (x1, y2) to (x2, y1); dropped once the
// table has no room left beside the Text and the null.
void EmitFormulaLine(long long x1, long long y1, long long x2, long long y2);

// The scanner over the whole of one source (generated from its rules).
void ScanFormulaSource(const char* source, int length);
