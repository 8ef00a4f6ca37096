// Formulas: typeset from their source, drawn, written and printed.
#include "text/Formel.h"

#include <algorithm>
#include <climits>

#include "base/EncodeRecord.h"
#include "base/FontSize.h"
#include "base/PageFraction.h"
#include "base/TagEscapes.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/Handles.h"
#include "text/FormulaLayout.h"

namespace {
constexpr int kHandleHalf = 4;
}  // namespace

Formel::Formel(int x, int y, int width, int height, int colour, const char* source, float size,
               const char* font, int number)
    : ColoredObject(x, y, width, height, colour, number),
      formel(source ? source : ""),
      font(font ? font : ""),
      // Typeset at the size that is written, so that the file's width and
      // height are what reading it back typesets.
      size(WritableFontSize(size)) {
  // Typesets from the members the initialisers have just set. The width and height passed in last
  // only until ComputeBBox overwrites them here.
  Retypeset();
}

Formel::~Formel() { DeleteParts(); }

// Deleting the trailing null does nothing. Resetting partCount keeps Draw, Move and the writers
// off the freed pointers.
void Formel::DeleteParts() {
  for (DrawObject* part : parts) delete part;
  parts.clear();
  partCount = 0;
}

void Formel::Retypeset() {
  DeleteParts();
  // The returned table is static and is overwritten by the next layout of any formula. Its entries
  // are therefore counted up to the null and copied into parts at once, the null included.
  DrawObject** table = FormulaLayout(x, y, fcolor, formel.c_str(), font.c_str(), size);
  while (table[partCount]) partCount++;
  parts.assign(table, table + partCount + 1);
  ComputeBBox();
}

// Only each part's right and bottom count, measured from x and y. For example, parts reaching 150
// and 240 from x 100, y 200 give width 50 and height 40.
void Formel::ComputeBBox() {
  int right = 0, bottom = 0;
  for (int i = 0; i < partCount; i++) {
    int x1, y1, x2, y2;
    parts[i]->GetBBox(&x1, &y1, &x2, &y2);
    right = std::max(right, x2);
    bottom = std::max(bottom, y2);
  }
  width = SaturateInt(static_cast<long long>(right) - x);
  height = SaturateInt(static_cast<long long>(bottom) - y);
}

// The clone typesets its own parts from the source, since each Formel deletes the parts it holds.
Formel* Formel::Clone() {
  return new Formel(x, y, width, height, fcolor, formel.c_str(), size, font.c_str(), number);
}

void Formel::Draw(float zoom, int dx, int dy) {
  for (int i = 0; i < partCount; i++) parts[i]->Draw(zoom, dx, dy);
}

void Formel::DrawShape(int dx, int dy, float zoom) {
  for (int i = 0; i < partCount; i++) parts[i]->DrawShape(dx, dy, zoom);
}

void Formel::WritePostScript(FILE* out) {
  for (int i = 0; i < partCount; i++) parts[i]->WritePostScript(out);
}

void Formel::Move(int dx, int dy) {
  x = SaturateInt(static_cast<long long>(x) + dx);
  y = SaturateInt(static_cast<long long>(y) + dy);
  for (int i = 0; i < partCount; i++) parts[i]->Move(dx, dy);
}

void Formel::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  *x1 = x;
  *y1 = TruncToInt(static_cast<float>(y) - size);
  *x2 = SaturateInt(static_cast<long long>(x) + width);
  *y2 = SaturateInt(static_cast<long long>(y) + height);
}

// The top handles stand at the scaled y less the unscaled size.
void Formel::DrawHandles(float zoom) {
  if (selection != 1) return;
  const long long sx = ZoomValue(x, zoom), sy = ZoomValue(y, zoom);
  const long long sw = ZoomValue(width, zoom), sh = ZoomValue(height, zoom);
  // With zoom 2, y 100 and size 12, sy is 200, and the top handles' centres stand at
  // TruncToInt(196 - 12) + 4 = 188.
  const long long top = TruncToInt(static_cast<float>(sy - kHandleHalf) - size) + kHandleHalf;
  const HandleCentre centres[4] = {{sx, top}, {sx + sw, top}, {sx, sy + sh}, {sx + sw, sy + sh}};
  FillHandles(centres, 4, true);
}

// The size goes through WritableFontSize as in the constructor, so reading the record back
// typesets the same parts.
void Formel::Write(FILE* out) {
  std::fprintf(out, "<FORMEL x=%d y=%d width=%d height=%d fcolor=%d formel=\"", x, y, width, height,
               fcolor);
  WriteQuotedValue(out, formel.c_str());
  std::fprintf(out, "\" size=%f font=", WritableFontSize(size));
  WritePlainValue(out, font.c_str());
  std::fprintf(out, " position=%d></FORMEL>\n", static_cast<int>(position));
}

void Formel::WriteTemplate(FILE* out) {
  std::fprintf(out, "<GROUP count=%d>\n", partCount);
  for (int i = 0; i < partCount; i++) parts[i]->WriteTemplate(out);
  std::fputs("</GROUP>\n", out);
}

// Always returns a new record of the current values, and a null state only takes that snapshot.
// Otherwise the parts are typeset again, since they were laid out at the old position, colour,
// font and size.
StateRecord* Formel::SwapState(StateRecord* state) {
  StateRecord* previous = new StateRecord;
  previous->x = x;
  previous->y = y;
  previous->fcolor = fcolor;
  previous->size = size;
  previous->font = font;
  previous->text = formel;
  if (!state) return previous;
  x = state->x;
  y = state->y;
  fcolor = state->fcolor;
  size = SwappedFontSize(state->size);
  if (font != state->font) font = state->font;
  if (formel != state->text) formel = state->text;
  Retypeset();
  return previous;
}

MessageRecord* Formel::Encode(int page, int* length) {
  MessageRecord* record =
      NewEncodedRecord(FormulaFields::kLength, KIND_OBJECT, number, TYPE_FORMEL, page, length);
  record->PutFloat(FormulaFields::kX, PageFractionX(x));
  record->PutFloat(FormulaFields::kY, PageFractionY(y));
  record->PutString(FormulaFields::kSource, FormulaFields::kSourceField, formel.c_str());
  record->PutWord(FormulaFields::kColour, fcolor);
  record->PutString(FormulaFields::kFont, FormulaFields::kFontField, font.c_str());
  record->PutFloat(FormulaFields::kSize, size);
  return record;
}
