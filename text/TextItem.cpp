// Text items: one run of text measured, drawn, written and printed.
#include "text/TextItem.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <optional>

#include "base/EncodeRecord.h"
#include "base/FontSize.h"
#include "base/PageFraction.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "base/TagEscapes.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "text/FontCache.h"
#include "text/PostScriptCharacters.h"
#include "text/TextBlock.h"
#include "text/TextDraw.h"
#include "text/InkBounds.h"

namespace {

int Scaled(long long v, float zoom) { return TruncToInt(static_cast<float>(v) * zoom); }

struct BlockMeasures {
  Font font = 0;
  int ascent = 0, descent = 0, width = 0, height = 0;
};

// The font for the size and the text's measures in it.
BlockMeasures MeasureBlock(const char* font, float fontSize, const char* chars, float size) {
  BlockMeasures m;
  m.font = LoadFont(DrawDisplay, font, fontSize);
  FontInfo info(DrawDisplay, m.font);
  m.ascent = info.get() ? info.get()->max_bounds.ascent : 0;
  m.descent = info.get() ? info.get()->max_bounds.descent : 0;
  if (chars) {
    m.width = TextBlockWidth(info.get(), chars);
    m.height = TextBlockHeight(m.ascent + m.descent, chars);
  } else {
    m.height = TruncToInt(size);
  }
  return m;
}

// Draws a placed line in the font that the GCs hold.
auto LineDrawer(Font font) {
  return [font](long long x, long long y, const char* chars, size_t n) {
    DrawTextLine(font, x, y, chars, n);
  };
}

}  // namespace

void DeleteChain(TextItem* first) {
  while (first) {
    TextItem* next = first->next;
    delete first;
    first = next;
  }
}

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
      // The size that a file can hold, so that the layout is that of the
      // text read back.
      size(WritableFontSize(size)),
      scale(scale),
      plainX(x),
      plainY(y) {
  if (chars) text.emplace(chars, strnlen(chars, static_cast<size_t>(this->length)));
  ComputeMetrics();
}

TextItem* TextItem::Clone() {
  return new TextItem(x, y, offx, offy, line, fcolor, Chars(), length, size, font.c_str(), number,
                      textNumber, 1.0f);
}

void TextItem::Measure(float fontSize) {
  BlockMeasures m = MeasureBlock(font.c_str(), fontSize, Chars(), size);
  measuredChars_ = text ? text->size() : kNotMeasured;
  fontId = m.font;
  ascent = m.ascent;
  descent = m.descent;
  lineHeight = ascent + descent;
  textWidth = m.width;
  textHeight = m.height;
  if (fontSize == size) {
    plainWidth = textWidth;
    plainHeight = textHeight;
    plainLineHeight = lineHeight;
  } else {
    BlockMeasures plain = MeasureBlock(font.c_str(), size, Chars(), size);
    plainWidth = plain.width;
    plainHeight = plain.height;
    plainLineHeight = plain.ascent + plain.descent;
  }
}

void TextItem::ComputeMetrics() {
  if (HasDrawTarget()) Measure(size * scale);
}

void TextItem::ComputeAppendedMetrics(size_t from) {
  if (!HasDrawTarget()) return;
  const float fontSize = size * scale;
  // At the plain size, in the font it was measured in, where no character
  // moves the pen back (a line only widens as it grows), the widest line is
  // the widest of those kept and those that grew or came.
  const Font measuredIn = fontId;
  const Font font = LoadFont(DrawDisplay, this->font.c_str(), fontSize);
  FontInfo info(DrawDisplay, font);
  if (fontSize != size || !text || from == 0 || from != measuredChars_ || from > text->size() ||
      !font || font != measuredIn || !info.get() || info.get()->min_bounds.width < 0) {
    Measure(fontSize);
    return;
  }
  const size_t feed = text->rfind('\n', from - 1);
  const size_t start = feed == std::string::npos ? 0 : feed + 1;
  long long widest = textWidth;
  ForEachTextLine(text->data() + start, text->size() - start,
                  [&](int, const char* line, size_t n) {
                    widest = std::max(widest, TextLineWidth(info.get(), line, n));
                  });
  textWidth = SaturateInt(widest);
  textHeight = TextBlockHeight(lineHeight, Chars());
  plainWidth = textWidth;
  plainHeight = textHeight;
  measuredChars_ = text->size();
}

// Every line where zoom 1.0 puts it, times the zoom. At the item's own
// scale the offsets are scaled with the place, at other zooms one by one.
template <class Line>
void TextItem::ForEachPlacedLine(float zoom, bool own, int dx, int dy, Line line) const {
  const long long gapX = own ? 0 : Scaled(offx, zoom), gapY = own ? 0 : Scaled(offy, zoom);
  const long long left =
      Scaled(static_cast<long long>(plainX) + (own ? offx : 0), zoom) + gapX + dx;
  ForEachTextLine(text->data(), text->size(), [&](int k, const char* chars, size_t n) {
    long long base = static_cast<long long>(plainY) + static_cast<long long>(k) * plainLineHeight +
                     (own ? offy : 0);
    line(left, Scaled(base, zoom) + gapY + dy, chars, n);
  });
}

void TextItem::Draw(float zoom, int dx, int dy) {
  if (length == 0 || !text) return;
  SetDrawColour(PalettePixel(fcolor));
  SetDrawFunction(GXcopy);
  if (zoom == 1.0f || zoom == scale) {
    // Zoom 1.0 draws as the item's own scale does.
    if (!fontId) return;
    SetDrawFont(fontId);
    ForEachPlacedLine(scale, true, dx, dy, LineDrawer(fontId));
  } else if (Readable(size, zoom)) {
    zoomFontId = LoadFont(DrawDisplay, font.c_str(), size * zoom);
    if (!zoomFontId) return;
    SetDrawFont(zoomFontId);
    ForEachPlacedLine(zoom, false, dx, dy, LineDrawer(zoomFontId));
  } else {
    DrawRectangle(UnreadableBox(zoom, dx, dy), true);
  }
}

// A box of the text's size, its top on the baseline.
XBox TextItem::UnreadableBox(float zoom, int dx, int dy) const {
  long long left = static_cast<long long>(Scaled(plainX, zoom)) + dx + Scaled(offx, zoom);
  long long top = static_cast<long long>(Scaled(plainY, zoom)) + dy + Scaled(offy, zoom);
  return NormalBox(left, top, Scaled(plainWidth, zoom), Scaled(plainHeight, zoom));
}

// As Draw chooses: the same font, the same places.
bool TextItem::DrawnInk(float zoom, InkBounds* ink, const std::string* alike) {
  *ink = InkBounds{};
  if (length == 0 || !text) return true;
  const bool own = zoom == 1.0f || zoom == scale;
  if (!own && !Readable(size, zoom)) {
    ink->AddBox(UnreadableBox(zoom, 0, 0));
    return true;
  }
  if (own && !fontId) return true;
  FontInfo ownInfo(DrawDisplay, own ? static_cast<Font>(fontId) : 0);
  XFontStruct* info = own ? ownInfo.get() : DrawnFontInfo(font.c_str(), size * zoom);
  if (!info) return false;
  // The rest of alike from its line that matches the line drawn; none once
  // its lines are used up.
  std::optional<std::string_view> rest;
  if (alike) rest.emplace(*alike);
  bool bounded = true;
  ForEachPlacedLine(own ? scale : zoom, own, 0, 0,
                    [&](long long left, long long base, const char* chars, size_t n) {
                      size_t same = 0;
                      if (rest) {
                        const size_t feed = rest->find('\n');
                        const std::string_view other = rest->substr(0, feed);
                        while (same < n && same < other.size() && chars[same] == other[same])
                          ++same;
                        if (feed == std::string_view::npos)
                          rest.reset();
                        else
                          rest->remove_prefix(feed + 1);
                      }
                      if (same == n) return;
                      const long long start =
                          TextLineWidth(info, chars, same);
                      bounded = ink->AddLine(info, left + start, base, chars + same, n - same) &&
                                bounded;
                    });
  return bounded;
}

void TextItem::DrawShape(int dx, int dy, float zoom) {
  if (length == 0 || !text || !fontId) return;
  SetDrawFont(fontId);
  ForEachPlacedLine(zoom, true, dx, dy, LineDrawer(fontId));
}

void TextItem::Move(int dx, int dy) {
  DrawObject::Move(dx, dy);
  plainX = SaturateInt(static_cast<long long>(plainX) + dx);
  plainY = SaturateInt(static_cast<long long>(plainY) + dy);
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
  size = SwappedFontSize(state->size);
  font = state->font;
  // An item without text stays without one unless the record brings one.
  if (text ? *text != state->text : !state->text.empty()) {
    text = state->text;
    length = static_cast<int>(text->size());
  }
  if (HasDrawTarget()) Measure(size);
  return previous;
}

// An item that no characters have reached yet is written empty: it holds
// its line, and the lines below it would move up without it.
void TextItem::Write(FILE* out) {
  std::fprintf(out, "<TEXTITEM x=%d y=%d offx=%d offy=%d line=%d font=", x, y, offx, offy, line);
  WritePlainValue(out, font.c_str());
  std::fprintf(out, " size=%f ccolor=%d>\n", WritableFontSize(size), fcolor);
  if (text) WriteTagContent(out, *text);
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
      NewEncodedRecord(TextFields::kLength, KIND_OBJECT, number, TYPE_TEXT, page, length_out);
  record->PutFloat(TextFields::kX1, PageFractionX(x));
  record->PutFloat(TextFields::kY1, PageFractionY(y));
  record->PutFloat(TextFields::kX2, PageFractionX(offx));
  record->PutFloat(TextFields::kY2, PageFractionY(offy));
  record->PutWord(TextFields::kTextNumber, textNumber);
  record->PutWord(TextFields::kLine, line);
  record->PutWord(TextFields::kColour, fcolor);
  record->PutString(TextFields::kFont, TextFields::kFontField, font.c_str());
  record->PutFloat(TextFields::kSize, size);
  return record;
}
