// Texts: their items laid out line by line, drawn, written and printed.
#include "text/Text.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "base/FontSize.h"
#include "base/Zoom.h"
#include "objects/Handles.h"
#include "text/TextBlock.h"

namespace {

// DrawHandles adds it to both the right and the bottom edge, so three of the four handle centres
// sit this many screen pixels past the zoomed box at any zoom.
constexpr int kHandleOutside = 8;  // the handles beyond the top-left one lie outside the box

struct ItemMeasures {
  int width, lineHeight;
};

}  // namespace

Text::Text(int x, int y, int, int, int colour, const char* chars, int length, float size, int,
           const char* font, int number, float scale)
    : DrawObject(x, y, 0, 0, number), scale(scale), size(WritableFontSize(size)) {
  if (!chars) {
    first = new TextItem(x, y, 0, 0, 0, colour, nullptr, 0, size, font, number, number, scale);
  } else {
    // Reads no further than the first NUL or `length` bytes, a negative length counting as 0. An
    // empty string still gives one line, so "" makes one item with empty text, unlike a null
    // `chars`, whose one item has no text.
    size_t n = strnlen(chars, static_cast<size_t>(std::max(length, 0)));
    TextItem* last = nullptr;
    ForEachTextLine(chars, n, [&](int k, const char* line, size_t count) {
      int count_int = static_cast<int>(count);  // a part of a string of int length
      TextItem* item = new TextItem(x, y, 0, 0, k, colour, line, count_int, size, font, number,
                                    number, scale);
      item->prev = last;
      (last ? last->next : first) = item;
      last = item;
    });
  }
  Layout();
}

Text::Text(int x, int y, int, int, TextItem* chain, int size, int number, float scale)
    : DrawObject(x, y, 0, 0, number), first(chain), scale(scale), size(static_cast<float>(size)) {
  Layout();
}

Text* AsText(DrawObject* object) {
  return object && object->GetType() == TYPE_TEXT ? dynamic_cast<Text*>(object) : nullptr;
}

Text::~Text() { DeleteChain(first); }

void Text::Reset(int new_x, int new_y, TextItem* chain, float new_size, float new_scale) {
  // The new chain's items are collected before anything is deleted, so an item that both chains
  // hold survives, and the new chain never points at a deleted item.
  std::unordered_set<TextItem*> kept;
  for (TextItem* item = chain; item; item = item->next) kept.insert(item);
  for (TextItem* item = first; item;) {
    TextItem* next = item->next;
    if (!kept.count(item)) delete item;
    item = next;
  }
  x = new_x;
  y = new_y;
  first = chain;
  NumbersChanged();  // the new chain's items may carry other numbers
  size = new_size;
  scale = new_scale;
  visible = 1;
  selection = 0;
  Layout();
}

namespace {

struct LaidOut {
  long long width, height;
};

// The layout rule, for one set of measures: each item's width and line
// height come from measures(item), and place(item, x, y) receives its place.
template <class Measures, class Place>
LaidOut PlaceItems(TextItem* first, int x, int y, Measures measures, Place place) {
  // `first` must not be null. Items on one line sit side by side, each after the widths and offx
  // of those before it. An item with a greater line number starts a new line; one whose number is
  // not greater stays on the current line. Example: line-0 items 50 and 30 wide put the second at
  // x + 50; a following line-2 item, after one of line height 12, goes to x at y + 24.
  place(first, x, y);
  const ItemMeasures m0 = measures(first);
  long long lineWidth = static_cast<long long>(m0.width) + first->offx;
  long long textWidth = lineWidth;
  long long textHeight = m0.lineHeight;
  long long bottom = textHeight + first->offy;
  long long running = 0;
  long long lineY = y;
  for (TextItem* prev = first, *item = first->next; item; prev = item, item = item->next) {
    const ItemMeasures m = measures(item);
    if (item->line > running) {
      long long jump = item->line - running;
      // The baseline steps by the previous item's line height for each line skipped, while the
      // text's height grows by the new item's line height.
      lineY = SaturateInt(lineY + jump * measures(prev).lineHeight);
      textHeight += jump * m.lineHeight;
      bottom = std::max(bottom, textHeight + item->offy);
      lineWidth = 0;
      running = item->line;
    }
    place(item, SaturateInt(x + lineWidth), static_cast<int>(lineY));
    lineWidth += static_cast<long long>(m.width) + item->offx;
    // `bottom` holds the deepest item, counting its offy, so a downward offset can make the text
    // taller than its lines.
    textHeight = std::max(textHeight, bottom);
    textWidth = std::max(textWidth, lineWidth);
  }
  return {textWidth, textHeight};
}

}  // namespace

void Text::Layout() {
  if (!first) {
    width = height = 0;
    return;
  }
  // The measured pass: the items' x and y, and the text's width and height, come from their sizes
  // at the current scale.
  LaidOut size = PlaceItems(
      first, x, y, [](const TextItem* item) { return ItemMeasures{item->textWidth, item->lineHeight}; },
      [](TextItem* item, int px, int py) {
        item->x = px;
        item->y = py;
      });
  width = SaturateInt(size.width);
  height = SaturateInt(size.height);
  // Where zoom 1.0 puts every item: what drawing at any zoom scales.
  PlaceItems(
      first, x, y,
      [](const TextItem* item) { return ItemMeasures{item->plainWidth, item->plainLineHeight}; },
      [](TextItem* item, int px, int py) {
        item->plainX = px;
        item->plainY = py;
      });
}

// The text and its first item share the counter's value, and later items take the next numbers.
// The counter is left at the last number used. Example: counter 5 and three items give 5, 6 and 7
// and leave it at 7; with no items it stays at 5.
void Text::SetNumber(int* counter) {
  number = *counter;
  int items = 0;
  for (TextItem* item = first; item; item = item->next, items++) {
    item->number = *counter;
    item->textNumber = number;
    ++*counter;
  }
  if (items) --*counter;
  NumbersChanged();
}

void Text::Draw(float zoom, int dx, int dy) {
  for (TextItem* item = first; item; item = item->next) item->Draw(zoom, dx, dy);
}

void Text::DrawShape(int dx, int dy, float zoom) {
  for (TextItem* item = first; item; item = item->next) item->DrawShape(dx, dy, zoom);
}

void Text::WritePostScript(FILE* out) {
  for (TextItem* item = first; item; item = item->next) item->WritePostScript(out);
}

void Text::Move(int dx, int dy) {
  DrawObject::Move(dx, dy);
  for (TextItem* item = first; item; item = item->next) item->Move(dx, dy);
}

// Only lays the items out again, since their sizes or offsets may have changed; it keeps no record
// and returns null.
StateRecord* Text::SwapState(StateRecord*) {
  Layout();
  return nullptr;
}

void Text::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  // The box's top is the first baseline raised by the first item's ascent. The left and top edges,
  // with their margins, are held at 0 or above.
  long long top = static_cast<long long>(y) - (first ? first->ascent : 0);
  *x1 = std::max(0, SaturateInt(static_cast<long long>(x) - kHitMargin));
  *y1 = std::max(0, SaturateInt(top - kHitMargin));
  *x2 = SaturateInt(static_cast<long long>(x) + width + kHitMargin);
  *y2 = SaturateInt(top + height + kHitMargin);
}

void Text::DrawHandles(float zoom) {
  if (selection != 1) return;
  long long top = static_cast<long long>(y) - (first ? first->ascent : 0);
  long long sx = ZoomValue(x, zoom);
  long long sy = TruncToInt(static_cast<float>(top) * zoom);
  long long sw = ZoomValue(width, zoom), sh = ZoomValue(height, zoom);
  const long long right = sx + sw + kHandleOutside, bottom = sy + sh + kHandleOutside;
  const HandleCentre corners[4] = {{sx, sy}, {right, sy}, {sx, bottom}, {right, bottom}};
  FillHandles(corners, 4, true);
}

bool Text::HasWrittenContent() {
  for (TextItem* item = first; item; item = item->next)
    if (item->text) return true;
  return false;
}

// Without characters the element would read back as nothing: nothing is
// written, as for a rectangle without area.
void Text::Write(FILE* out) {
  if (!HasWrittenContent()) return;
  std::fprintf(out, "<TEXT x=%d y=%d width=%d height=%d position=%d>\n", x, y, width, height,
               static_cast<int>(position));
  for (TextItem* item = first; item; item = item->next) item->Write(out);
  std::fputs("</TEXT>\n", out);
}

void Text::WriteTemplate(FILE* out) { Write(out); }

MessageRecord* Text::Encode(int page, int* length) {
  // Only the first item's record is encoded; an empty chain encodes nothing and reports length 0.
  if (!first) {
    if (length) *length = 0;
    return nullptr;
  }
  return first->Encode(page, length);
}

// Copies the items in order into a new chain. The copy is made at scale 1.0, with the size
// truncated to an int, as the chain constructor takes it.
Text* Text::Clone() {
  TextItem* chain = nullptr;
  TextItem* last = nullptr;
  for (TextItem* item = first; item; item = item->next) {
    TextItem* copy = item->Clone();
    copy->prev = last;
    (last ? last->next : chain) = copy;
    last = copy;
  }
  return new Text(x, y, 0, 0, chain, TruncToInt(size), number, 1.0f);
}
