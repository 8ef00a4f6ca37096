// Texts: splitting a string into items, the line-by-line layout, numbering,
// drawing, handles, hit box, element, record and copies; and the caret.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/DrawContext.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TextFonts.h"
#include "tests/harness/TextTarget.h"
#include "text/FontCache.h"
#include "text/Text.h"
#include "text/TextCursor.h"

namespace {

class TextTest : public TextTargetTest {
 protected:
  static std::vector<TextItem*> Items(const Text& text) {
    std::vector<TextItem*> items;
    for (TextItem* item = text.first; item; item = item->next) items.push_back(item);
    return items;
  }
  // A chain of items on the given lines, each "W" in 20-pixel Times.
  static TextItem* Chain(const std::vector<int>& lines, const std::vector<int>& offx = {}) {
    TextItem* first = nullptr;
    TextItem* last = nullptr;
    for (size_t i = 0; i < lines.size(); i++) {
      int gap = i < offx.size() ? offx[i] : 0;
      TextItem* item = new TextItem(0, 0, gap, 0, lines[i], 0, "W", 1, 20.0f, "Times-Roman", -1,
                                    -1, 1.0f);
      item->prev = last;
      (last ? last->next : first) = item;
      last = item;
    }
    return first;
  }
};

TEST_F(TextTest, StringIsSplitIntoOneItemPerLine) {
  Text text(40, 50, 999, 999, 3, "ab\ncd", 5, 20.0f, 0, "Times-Roman", 12, 1.0f);
  std::vector<TextItem*> items = Items(text);
  ASSERT_EQ(items.size(), 2u);
  XFontStruct* font = Times(20.0f);
  int lh = font->max_bounds.ascent + font->max_bounds.descent;
  for (int k = 0; k < 2; k++) {
    EXPECT_EQ(items[k]->line, k);
    EXPECT_EQ(items[k]->length, 2);
    EXPECT_EQ(items[k]->fcolor, 3);
    EXPECT_EQ(items[k]->number, 12);
    EXPECT_EQ(items[k]->textNumber, 12);
    EXPECT_EQ(items[k]->x, 40);
    EXPECT_EQ(items[k]->prev, k ? items[0] : nullptr);
  }
  EXPECT_EQ(*items[0]->text, "ab");
  EXPECT_EQ(*items[1]->text, "cd");
  EXPECT_EQ(items[0]->y, 50);
  EXPECT_EQ(items[1]->y, 50 + lh);
  EXPECT_EQ(text.height, 2 * lh);
  EXPECT_EQ(text.width, std::max(XTextWidth(font, "ab", 2), XTextWidth(font, "cd", 2)));
  EXPECT_EQ(text.number, 12);
  EXPECT_EQ(text.size, 20.0f);
  EXPECT_EQ(text.GetType(), 13);

  Text trailing(0, 0, 0, 0, 0, "x\n", 2, 20.0f, 0, "Times-Roman", -1, 1.0f);
  items = Items(trailing);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(*items[1]->text, "");
  EXPECT_EQ(items[1]->line, 1);
  EXPECT_EQ(items[1]->length, 0);

  Text none(0, 30, 0, 0, 0, nullptr, 0, 20.0f, 0, "Times-Roman", 5, 1.0f);
  items = Items(none);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FALSE(items[0]->text.has_value());
  EXPECT_EQ(items[0]->line, 0);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, lh);

  // The string is read up to its length; a negative length reads nothing.
  Text cut(0, 0, 0, 0, 0, "ab\ncd", 3, 20.0f, 0, "Times-Roman", -1, 1.0f);
  EXPECT_EQ(Items(cut).size(), 2u);
  EXPECT_EQ(*Items(cut)[1]->text, "");
  Text negative(0, 0, 0, 0, 0, "ab", -4, 20.0f, 0, "Times-Roman", -1, 1.0f);
  ASSERT_EQ(Items(negative).size(), 1u);
  EXPECT_EQ(*Items(negative)[0]->text, "");
}

TEST_F(TextTest, LayoutPlacesItemsAlongTheirLines) {
  // Lines 0, 0, 2: the second follows the first after its gap; the third
  // goes down two line heights of the second.
  Text text(100, 200, 0, 0, Chain({0, 0, 2}, {0, 6, 3}), 20, -1, 1.0f);
  std::vector<TextItem*> items = Items(text);
  int w = items[0]->textWidth, lh = items[0]->lineHeight;
  EXPECT_EQ(items[0]->x, 100);
  EXPECT_EQ(items[0]->y, 200);
  EXPECT_EQ(items[1]->x, 100 + w);
  EXPECT_EQ(items[1]->y, 200);
  EXPECT_EQ(items[2]->x, 100);
  EXPECT_EQ(items[2]->y, 200 + 2 * lh);
  EXPECT_EQ(text.width, w + 6 + w);
  EXPECT_EQ(text.height, 3 * lh);
  EXPECT_EQ(text.size, 20.0f);

  // A vertical shift lowers the running bottom, and so the height.
  TextItem* shifted = Chain({0, 0});
  shifted->next->offy = 9;
  Text low(0, 0, 0, 0, shifted, 20, -1, 1.0f);
  EXPECT_EQ(low.height, lh);  // the first item's own shift is not counted alone
  shifted->offy = 9;
  low.Layout();
  EXPECT_EQ(low.height, lh + 9);
  TextItem* single = Chain({0});
  single->offy = 9;
  Text one(0, 0, 0, 0, single, 20, -1, 1.0f);
  EXPECT_EQ(one.height, lh);

  // The running line starts at 0 whatever the first item's line.
  Text odd(0, 0, 0, 0, Chain({1, 1}), 20, -1, 1.0f);
  EXPECT_EQ(Items(odd)[1]->y, lh);
  EXPECT_EQ(Items(odd)[1]->x, 0);
}

TEST_F(TextTest, HostileLineNumbersAndOffsetsDoNotOverflow) {
  Text text(INT_MAX, INT_MAX, 0, 0, Chain({0, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}), 20,
            -1, 1.0f);
  EXPECT_EQ(Items(text)[1]->y, INT_MAX);
  EXPECT_EQ(text.height, INT_MAX);
  EXPECT_EQ(text.width, INT_MAX);
  int x1, y1, x2, y2;
  text.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x2, INT_MAX);
  text.Draw(1.0f, 0, 0);
  text.Draw(0.5f, 0, 0);
  text.DrawHandles(1.0f);
  Text empty(0, 0, 0, 0, nullptr, 20, -1, 1.0f);
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.height, 0);
}

// Runs in three colours: red with a line feed inside it, then blue after
// a gap on the same line, then green two lines down, shifted.
struct ColouredRun {
  int line, offx, offy, colour;
  const char* chars;
};
const ColouredRun kRuns[] = {
    {0, 0, 0, 1, "Ab\nCd"},
    {0, 5, 0, 4, "Ef"},
    {2, 3, 2, 2, "Gh"},
};

// What the zoom handler does: every item measured again at the zoom, then
// the layout.
void Rescale(Text& text, float zoom) {
  for (TextItem* item = text.first; item; item = item->next) {
    item->scale = zoom;
    item->ComputeMetrics();
  }
  text.Layout();
  text.scale = zoom;
}

// A text drawn at zoom z puts every run where zoom 1.0 puts it, times z,
// whether its items were measured at z (the zoom handler's texts, also the
// edge case of scale 2.0 at zoom 2.0) or at 1.0 (texts that are not
// re-scaled, as in templates and formulas).
TEST_F(TextTest, ZoomedRunsStandWhereZoomOnePutsThemTimesTheZoom) {
  TextItem* first = nullptr;
  TextItem* last = nullptr;
  for (const ColouredRun& r : kRuns) {
    TextItem* item = new TextItem(0, 0, r.offx, r.offy, r.line, r.colour, r.chars,
                                  static_cast<int>(std::strlen(r.chars)), 12.0f, "Times-Roman",
                                  -1, -1, 1.0f);
    item->prev = last;
    (last ? last->next : first) = item;
    last = item;
  }
  Text text(20, 30, 0, 0, first, 12, -1, 1.0f);
  auto inks = [&]() {
    target.Sync();
    std::vector<unsigned long> pixels;
    for (const ColouredRun& r : kRuns) pixels.push_back(PixelTable[r.colour]);
    return InkOfColours(target.display, target.pixmap, 0, 0, target.width, target.height, pixels);
  };
  text.Draw(1.0f, 0, 0);
  const std::vector<InkBox> plain = inks();
  for (const InkBox& box : plain) ASSERT_FALSE(box.Empty());
  const int x1 = text.first->x, width1 = text.width;

  for (float zoom : {0.5f, 1.0f, 2.0f, 3.0f}) {
    for (bool measured : {true, false}) {
      Rescale(text, measured ? zoom : 1.0f);
      target.Clear();
      text.Draw(zoom, 0, 0);
      std::vector<InkBox> seen = inks();
      for (size_t i = 0; i < seen.size(); i++)
        EXPECT_TRUE(NearBox(seen[i], ScaledBox(plain[i], zoom), 3))
            << "zoom " << zoom << (measured ? " measured" : " plain") << ", run " << i << ": "
            << Describe(seen[i]) << " for " << Describe(ScaledBox(plain[i], zoom));
    }
  }
  // Back at 1.0 everything is as it was, and the stored layout too.
  Rescale(text, 1.0f);
  target.Clear();
  text.Draw(1.0f, 0, 0);
  std::vector<InkBox> again = inks();
  for (size_t i = 0; i < again.size(); i++) EXPECT_EQ(again[i], plain[i]) << i;
  EXPECT_EQ(text.first->x, x1);
  EXPECT_EQ(text.width, width1);
}

TEST_F(TextTest, NumberingGivesEachItemTheNextNumber) {
  Text text(0, 0, 0, 0, Chain({0, 1, 2}), 20, -1, 1.0f);
  int counter = 20;
  text.SetNumber(&counter);
  EXPECT_EQ(text.number, 20);
  std::vector<TextItem*> items = Items(text);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(items[k]->number, 20 + k);
    EXPECT_EQ(items[k]->textNumber, 20);
  }
  EXPECT_EQ(counter, 22);  // the last item's number, for the caller to advance
  Text empty(0, 0, 0, 0, nullptr, 20, -1, 1.0f);
  counter = 7;
  empty.SetNumber(&counter);
  EXPECT_EQ(empty.number, 7);
  EXPECT_EQ(counter, 7);
}

TEST_F(TextTest, DrawsEveryItemAndMovesThemTogether) {
  Text text(40, 60, 0, 0, 2, "H\nT", 3, 20.0f, 0, "Times-Roman", -1, 1.0f);
  XFontStruct* font = Times(20.0f);
  int lh = Items(text)[0]->lineHeight;
  text.Move(10, 5);
  EXPECT_EQ(text.x, 50);
  EXPECT_EQ(Items(text)[1]->y, 65 + lh);
  text.Draw(1.0f, 0, 0);
  EXPECT_EQ(Ink(0, 0, target.width, 65), TextInk(font, 50, 65, "H"));
  EXPECT_EQ(Ink(0, 65, target.width, target.height - 65), TextInk(font, 50, 65 + lh, "T"));
  EXPECT_GT(target.CountAll(target.pixmap, PixelTable[2]), 0);
  target.Clear();
  SetDrawColour(PixelTable[5]);
  text.DrawShape(0, 0, 1.0f);
  EXPECT_EQ(Ink(0, 0, target.width, 65), TextInk(font, 50, 65, "H"));
  EXPECT_GT(target.CountAll(target.pixmap, PixelTable[5]), 0);
}

TEST_F(TextTest, BoxStartsAtTheFirstAscentAndHandlesLieOutsideIt) {
  Text text(100, 100, 0, 0, 0, "Hello\nworld", 11, 20.0f, 0, "Times-Roman", -1, 1.0f);
  int ascent = Items(text)[0]->ascent;
  int x1, y1, x2, y2;
  text.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 95);
  EXPECT_EQ(y1, 100 - ascent - 5);
  EXPECT_EQ(x2, 100 + text.width + 5);
  EXPECT_EQ(y2, 100 - ascent + text.height + 5);
  EXPECT_EQ(text.Contains(95, y1), 1);
  EXPECT_EQ(text.Contains(x2, y2), 1);
  EXPECT_EQ(text.Contains(94, 100), 0);
  EXPECT_EQ(text.Contains(100, y2 + 1), 0);
  Text corner(2, 3, 0, 0, 0, "x", 1, 20.0f, 0, "Times-Roman", -1, 1.0f);
  corner.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 0);

  // Handles: none unless selected; then four squares, the first centred on
  // the top-left corner, the others 4 pixels outside the box.
  text.DrawHandles(1.0f);
  text.selection = -1;
  text.DrawHandles(1.0f);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[1]), 0);
  text.selection = 1;
  text.DrawHandles(1.0f);
  target.Sync();
  int sx = 100, sy = 100 - ascent, right = sx + text.width, bottom = sy + text.height;
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    EXPECT_EQ(target.CountAll(d, PixelTable[1]), 4 * 64);
    EXPECT_EQ(target.Count(d, sx - 4, sy - 4, 8, 8, PixelTable[1]), 64);
    EXPECT_EQ(target.Count(d, right + 4, sy - 4, 8, 8, PixelTable[1]), 64);
    EXPECT_EQ(target.Count(d, sx - 4, bottom + 4, 8, 8, PixelTable[1]), 64);
    EXPECT_EQ(target.Count(d, right + 4, bottom + 4, 8, 8, PixelTable[1]), 64);
  }
  target.Clear();
  text.DrawHandles(0.5f);
  target.Sync();
  int zy = static_cast<int>((100 - ascent) * 0.5f);
  EXPECT_EQ(target.Count(target.pixmap, 50 - 4, zy - 4, 8, 8, PixelTable[1]), 64);
}

TEST_F(TextTest, ElementPostScriptAndRecordAreTheItemsOwn) {
  PaperHeight = 842;
  Text text(10, 20, 0, 0, 1, "a\nb<", 4, 12.0f, 0, "Times-Roman", 30, 1.0f);
  text.position = 4;
  std::vector<TextItem*> items = Items(text);
  std::string inner = WrittenText([&](FILE* f) {
    for (TextItem* item : items) item->Write(f);
  });
  std::string element = "<TEXT x=10 y=20 width=" + std::to_string(text.width) +
                        " height=" + std::to_string(text.height) + " position=4>\n" + inner +
                        "</TEXT>\n";
  EXPECT_EQ(WrittenText([&](FILE* f) { text.Write(f); }), element);
  EXPECT_EQ(WrittenText([&](FILE* f) { text.WriteTemplate(f); }), element);
  EXPECT_NE(inner.find("b\\<"), std::string::npos);
  std::string postscript = WrittenText([&](FILE* f) {
    for (TextItem* item : items) item->WritePostScript(f);
  });
  EXPECT_EQ(WrittenText([&](FILE* f) { text.WritePostScript(f); }), postscript);

  int length = 0, itemLength = 0;
  std::unique_ptr<MessageRecord> record(text.Encode(6, &length));
  std::unique_ptr<MessageRecord> first(items[0]->Encode(6, &itemLength));
  EXPECT_EQ(length, 140);
  EXPECT_EQ(record->bytes, first->bytes);

  Text empty(0, 0, 0, 0, nullptr, 12, -1, 1.0f);
  length = 99;
  EXPECT_EQ(empty.Encode(6, &length), nullptr);
  EXPECT_EQ(length, 0);
  // Without characters its element would read back as nothing.
  EXPECT_EQ(WrittenText([&](FILE* f) { empty.Write(f); }), "");
  EXPECT_EQ(text.SwapState(nullptr), nullptr);
}

TEST_F(TextTest, CloneCopiesEveryItemAtThePlainScale) {
  Text text(10, 20, 0, 0, 4, "one\ntwo", 7, 12.9f, 0, "Times-Roman", 40, 2.0f);
  int counter = 40;
  text.SetNumber(&counter);
  text.position = 3;
  text.selection = 1;
  text.Hide();
  std::unique_ptr<Text> copy(text.Clone());
  EXPECT_EQ(copy->number, 40);
  EXPECT_EQ(copy->x, 10);
  EXPECT_EQ(copy->y, 20);
  EXPECT_EQ(copy->size, 12.0f);  // truncated
  EXPECT_EQ(copy->scale, 1.0f);
  EXPECT_EQ(copy->position, 0);
  EXPECT_EQ(copy->selection, 0);
  EXPECT_EQ(copy->visible, 1);
  std::vector<TextItem*> original = Items(text), copied = Items(*copy);
  ASSERT_EQ(copied.size(), 2u);
  for (size_t k = 0; k < 2; k++) {
    EXPECT_NE(copied[k], original[k]);
    EXPECT_EQ(*copied[k]->text, *original[k]->text);
    EXPECT_EQ(copied[k]->number, original[k]->number);
    EXPECT_EQ(copied[k]->scale, 1.0f);
    EXPECT_EQ(copied[k]->fcolor, 4);
  }
  EXPECT_EQ(copied[1]->prev, copied[0]);
  // Laid out afresh at the plain size.
  EXPECT_EQ(copied[1]->y, 20 + copied[0]->lineHeight);
  EXPECT_LT(copy->height, text.height);
}

TEST_F(TextTest, ResetKeepsTheItemsOfTheNewChainOnly) {
  Text text(0, 0, 0, 0, Chain({0, 1, 2}), 20, -1, 1.0f);
  TextItem* kept = text.first->next;
  kept->prev = nullptr;  // the new chain: the old second and third items
  text.selection = 1;
  text.Hide();
  text.Reset(30, 40, kept, 14.0f, 1.0f);
  EXPECT_EQ(text.first, kept);
  EXPECT_EQ(kept->x, 30);
  EXPECT_EQ(kept->y, 40);
  EXPECT_EQ(text.size, 14.0f);
  EXPECT_EQ(text.visible, 1);
  EXPECT_EQ(text.selection, 0);
  EXPECT_EQ(Items(text).size(), 2u);
}

TEST_F(TextTest, CaretIsDrawnAndErasedByInversion) {
  TextCursor cursor(20, 100, 50.9);
  EXPECT_EQ(cursor.height, 50);
  cursor.Draw(1, 60, 120, 1.0f);  // draw only
  EXPECT_EQ(cursor.x, 60);
  EXPECT_EQ(cursor.y, 120);
  InkBox drawn = Ink(0, 0, target.width, target.height);
  // Stem from 0.2h below to 0.6h above, strokes up to 0.8h, foot 0.1h wide;
  // the lines are 2 pixels wide.
  EXPECT_FALSE(drawn.Empty());
  EXPECT_LE(drawn.x1, 55);
  EXPECT_GE(drawn.x2, 65);
  EXPECT_LE(drawn.y1, 80);
  EXPECT_GE(drawn.y2, 130);
  EXPECT_LE(drawn.y2, 132);
  cursor.Draw(0, 200, 150, 1.0f);  // erase, then draw at the new place
  InkBox moved = Ink(0, 0, target.width, target.height);
  EXPECT_GE(moved.x1, 190);
  cursor.Draw(2, 0, 0, 1.0f);  // erase only
  EXPECT_TRUE(Ink(0, 0, target.width, target.height).Empty());
  EXPECT_EQ(cursor.x, 200);
  XGCValues values;
  XGetGCValues(target.display, DrawPixmapGC, GCFunction, &values);
  EXPECT_EQ(values.function, GXxor);
}

}  // namespace
