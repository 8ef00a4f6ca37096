// Single characters: measured, drawn at every zoom, written.
#include "text/Char.h"

#include "base/EncodeRecord.h"
#include "base/FontSize.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "base/TagEscapes.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/Handles.h"
#include "text/FontCache.h"
#include "text/PostScriptCharacters.h"
#include "text/TextDraw.h"
#include "text/InkBounds.h"

namespace {
constexpr int kPutCharacter = 13;  // the change that puts a character into a text run
}  // namespace

Char::Char(int x, int y, int colour, char character, float size, int lineHeight,
           const char* font, int number, int index, float scale)
    : ColoredObject(x, y, 0, 0, colour, number),
      character(character),
      font(font ? font : ""),
      size(size),
      lineHeight(lineHeight),
      index(index),
      scale(scale) {
  ComputeMetrics();
}

Char* Char::Clone() {
  return new Char(x, y, fcolor, character, size, lineHeight, font.c_str(), number, index, 1.0f);
}

void Char::ComputeMetrics() {
  if (!HasDrawTarget()) return;
  xfont = LoadFont(DrawDisplay, font.c_str(), size * scale);
  FontInfo info(DrawDisplay, static_cast<Font>(xfont));
  if (!info.get()) return;
  int ascent = info.get()->max_bounds.ascent;
  lineHeight = height = ascent + info.get()->max_bounds.descent;
  width = XTextWidth(info.get(), &character, 1);
  top = SaturateInt(static_cast<long long>(y) - ascent);
}

void Char::Draw(float zoom, int dx, int dy) {
  SetDrawColour(PalettePixel(fcolor));
  // Without a font (made while nothing could be drawn) there is nothing to
  // draw with.
  if (!xfont) return;
  SetDrawFunction(GXcopy);
  if (zoom == 1.0f || zoom == scale) {
    // At its own scale the offsets are not applied.
    const Font own = static_cast<Font>(xfont);
    SetDrawFont(own);
    DrawTextLine(own, ZoomValue(x, scale), ZoomValue(y, scale), &character, 1);
    return;
  }
  // Any other zoom: as a text item, the font for size x zoom at the zoomed
  // place, or a box on the baseline when that is too small to read.
  const long long left = static_cast<long long>(ZoomValue(x, zoom)) + dx;
  const long long base = static_cast<long long>(ZoomValue(y, zoom)) + dy;
  if (!Readable(size, zoom)) {
    DrawRectangle(NormalBox(left, base, ZoomValue(width, zoom), ZoomValue(height, zoom)), true);
    return;
  }
  const Font zoomed = LoadFont(DrawDisplay, font.c_str(), size * zoom);
  if (!zoomed) return;
  SetDrawFont(zoomed);
  DrawTextLine(zoomed, left, base, &character, 1);
}

// As Draw chooses: the same font, the same place.
bool Char::DrawnInk(float zoom, InkBounds* ink) {
  *ink = InkBounds{};
  if (!xfont) return true;
  if (zoom == 1.0f || zoom == scale) {
    FontInfo info(DrawDisplay, static_cast<Font>(xfont));
    return ink->AddLine(info.get(), ZoomValue(x, scale), ZoomValue(y, scale), &character, 1);
  }
  const long long left = ZoomValue(x, zoom), base = ZoomValue(y, zoom);
  if (!Readable(size, zoom)) {
    ink->AddBox(NormalBox(left, base, ZoomValue(width, zoom), ZoomValue(height, zoom)));
    return true;
  }
  return ink->AddLine(DrawnFontInfo(font.c_str(), size * zoom), left, base, &character, 1);
}

void Char::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  long long left = x, base = y;
  *x1 = SaturateInt(left - kHitMargin);
  *y1 = SaturateInt(base - height - kHitMargin);
  *x2 = SaturateInt(left + width + kHitMargin);
  *y2 = SaturateInt(base + kHitMargin);
}

void Char::DrawHandles(float zoom) {
  if (selection != 1) return;
  long long sx = ZoomValue(x, zoom), sy = ZoomValue(y, zoom);
  long long sw = ZoomValue(width, zoom), sh = ZoomValue(height, zoom);
  long long top_edge = sy - TruncToInt(size * zoom);  // the box's top is y - size
  const HandleCentre corners[4] = {
      {sx, top_edge}, {sx + sw, top_edge}, {sx, top_edge + sh}, {sx + sw, top_edge + sh}};
  FillHandles(corners, 4, true);
}

void Char::Write(FILE* out) {
  std::fprintf(out, "<CHAR x=%d y=%d size=%f fcolor=%d font=", x, y, WritableFontSize(size),
               fcolor);
  WritePlainValue(out, font.c_str());
  std::fprintf(out, " char=%c position=%d></CHAR>\n", CharacterValue(character),
               static_cast<int>(position));
}

void Char::WriteTemplate(FILE* out) { Write(out); }

// Printed as a text of one letter, so that what the page shows reaches
// paper.
void Char::WritePostScript(FILE* out) {
  WritePostScriptShowStart(out, font.c_str(), TruncToInt(size), fcolor, x,
                           static_cast<long long>(PaperHeight) - y);
  WritePostScriptCharacter(out, character);
  std::fputs(") show stroke\n", out);
}

MessageRecord* Char::Encode(int page, int* length) {
  MessageRecord* record =
      NewEncodedRecord(CharFields::kLength, KIND_MODIFY, number, kPutCharacter, page, length);
  record->bytes[CharFields::kCharacter] = static_cast<unsigned char>(character);
  record->PutWord(CharFields::kIndex, index);
  return record;
}
