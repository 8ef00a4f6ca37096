#include "text/TextItem.h"

#include <cstring>

#include "document/PaperGlobals.h"
#include "document/TagEscapes.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/EncodeRecord.h"
#include "objects/PageFraction.h"
#include "objects/Zoom.h"
#include "receiver/Palette.h"
#include "text/FontCache.h"
#include "text/PostScriptCharacters.h"
#include "text/TextBlock.h"
#include "text/TextDraw.h"

namespace {

constexpr size_t kRecordLength = 140;
constexpr size_t kFontField = 64;
constexpr float kSmallestReadable = 1.5f;
constexpr float kSmallestSwappedSize = 10.0f;


int Scaled(long long v, float zoom) { return TruncToInt(static_cast<float>(v) * zoom); }

}  // namespace

TextItem::TextItem(int x, int y, int offx, int offy, int line, int colour, const char* chars,
                   int length, float size, const char* font, int number, int textNumber,
                   float scale)
    : ColoredObject(x, y, 0, 0, colour, number),
      font(font ? font : ""),
      offx(offx),
      offy(offy),
      textNumber(textNumber),
      line(line),
      // A negative length is a buffer for no characters.
      length(length < 0 ? 0 : length),
      size(size),
      scale(scale) {
  if (chars) text.emplace(chars, strnlen(chars, static_cast<size_t>(this->length)));
  ComputeMetrics();
}

TextItem* TextItem::Clone() {
  return new TextItem(x, y, offx, offy, line, fcolor, Chars(), length, size, font.c_str(), number,
                      textNumber, 1.0f);
}

void TextItem::Measure(float fontSize) {
  fontId = LoadFont(DrawDisplay, font.c_str(), fontSize);
  FontInfo info(DrawDisplay, fontId);
  ascent = info.get() ? info.get()->max_bounds.ascent : 0;
  descent = info.get() ? info.get()->max_bounds.descent : 0;
  lineHeight = ascent + descent;
  if (text) {
    textWidth = TextBlockWidth(info.get(), Chars());
    textHeight = TextBlockHeight(lineHeight, Chars());
  } else {
    textWidth = 0;
    textHeight = TruncToInt(size);
  }
}

void TextItem::ComputeMetrics() {
  if (HasDrawTarget()) Measure(size * scale);
}

void TextItem::Draw(float zoom, int dx, int dy) {
  if (length == 0 || !text) return;
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  if (zoom == 1.0f || zoom == scale) {
    if (!fontId) return;
    SetDrawFont(fontId);
    long long left = static_cast<long long>(Scaled(static_cast<long long>(x) + offx, scale)) + dx;
    ForEachTextLine(text->data(), text->size(), [&](int k, const char* chars, size_t n) {
      long long base = static_cast<long long>(y) + static_cast<long long>(k) * lineHeight + offy;
      DrawTextLine(left, static_cast<long long>(Scaled(base, scale)) + dy, chars, n);
    });
  } else if (static_cast<double>(size * zoom) > kSmallestReadable) {
    zoomFontId = LoadFont(DrawDisplay, font.c_str(), size * zoom);
    if (!zoomFontId) return;
    SetDrawFont(zoomFontId);
    long long left = static_cast<long long>(Scaled(x, zoom)) + dx + Scaled(offx, zoom);
    ForEachTextLine(text->data(), text->size(), [&](int k, const char* chars, size_t n) {
      long long base = static_cast<long long>(y) + static_cast<long long>(k) * lineHeight;
      DrawTextLine(left, static_cast<long long>(Scaled(base, zoom)) + dy + Scaled(offy, zoom),
                   chars, n);
    });
  } else {
    // Too small to read: a box of the text's size, its top on the baseline.
    long long left = static_cast<long long>(Scaled(x, zoom)) + dx + Scaled(offx, zoom);
    long long top = static_cast<long long>(Scaled(y, zoom)) + dy + Scaled(offy, zoom);
    DrawRectangle(NormalBox(left, top, Scaled(textWidth, zoom), Scaled(textHeight, zoom)), true);
  }
}

void TextItem::DrawShape(int dx, int dy, float zoom) {
  if (length == 0 || !text || !fontId) return;
  SetDrawFont(fontId);
  long long left = static_cast<long long>(Scaled(static_cast<long long>(x) + offx, zoom)) + dx;
  ForEachTextLine(text->data(), text->size(), [&](int k, const char* chars, size_t n) {
    long long base = static_cast<long long>(y) + static_cast<long long>(k) * lineHeight + offy;
    DrawTextLine(left, static_cast<long long>(Scaled(base, zoom)) + dy, chars, n);
  });
}

void TextItem::GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh) {
  *sx = ZoomValue(x, zoom);
  *sy = ZoomValue(y, zoom);
  *sw = ZoomValue(textWidth, zoom);
  *sh = ZoomValue(textHeight, zoom);
}

StateRecord* TextItem::SwapState(StateRecord* state) {
  StateRecord* previous = new StateRecord;
  previous->x = offx;
  previous->y = offy;
  previous->fcolor = fcolor;
  previous->size = size;
  previous->font = font;
  if (text) previous->text = *text;
  if (!state) return previous;
  offx = state->x;
  offy = state->y;
  fcolor = state->fcolor;
  size = state->size < kSmallestSwappedSize ? kSmallestSwappedSize : state->size;
  font = state->font;
  // An item without text stays without one unless the record brings one.
  if (text ? *text != state->text : !state->text.empty()) {
    text = state->text;
    length = static_cast<int>(text->size());
  }
  if (HasDrawTarget()) Measure(size);
  return previous;
}

void TextItem::Write(FILE* out) {
  if (!text) return;
  std::fprintf(out, "<TEXTITEM x=%d y=%d offx=%d offy=%d line=%d font=", x, y, offx, offy, line);
  WritePlainValue(out, font.c_str());
  std::fprintf(out, " size=%f ccolor=%d>\n", size, fcolor);
  WriteTagContent(out, *text);
  std::fputs("\n</TEXTITEM>\n", out);
}

void TextItem::WriteTemplate(FILE* out) { Write(out); }

void TextItem::WritePostScript(FILE* out) {
  if (!text) return;
  const char* name = font.c_str();
  long long left = static_cast<long long>(x) + offx;
  long long base = static_cast<long long>(PaperHeight) - y - offy;
  WritePostScriptShowStart(out, name, TruncToInt(size), fcolor, left, base);
  long long feeds = 0;
  for (char c : *text) {
    if (c == '\n') {
      feeds++;
      std::fprintf(out, ") show %lld %lld moveto (", left, base - feeds * lineHeight);
    } else {
      WritePostScriptCharacter(out, c);
    }
  }
  std::fputs(") show stroke\n", out);
}

MessageRecord* TextItem::Encode(int page, int* length_out) {
  MessageRecord* record =
      NewEncodedRecord(kRecordLength, KIND_OBJECT, number, TYPE_TEXT, page, length_out);
  record->PutFloat(36, PageFractionX(x));
  record->PutFloat(40, PageFractionY(y));
  record->PutFloat(44, PageFractionX(offx));
  record->PutFloat(48, PageFractionY(offy));
  record->PutWord(52, textNumber);
  record->PutWord(56, line);
  record->PutWord(60, fcolor);
  record->PutString(64, kFontField, font.c_str());
  record->PutFloat(132, size);
  return record;
}
