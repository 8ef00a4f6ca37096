// Formula objects: their parts and box, drawing and handles read back from
// both targets, elements, PostScript, the creation record, copies, moves
// and state.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/DrawContext.h"
#include "objects/Line.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TextTarget.h"
#include "text/Formel.h"
#include "text/Text.h"

namespace {

using FormelTest = TextTargetTest;

Text* TextPart(Formel& f) {
  return f.partCount ? dynamic_cast<Text*>(f.parts[f.partCount - 1]) : nullptr;
}

// Formel's box comes from its laid-out parts, so the 999 width and height given here are not kept,
// and 4, 7 are the colour and the number read back below.
TEST_F(FormelTest, PartsAndBox) {
  Formel plain(40, 100, 999, 999, 4, "a+b=c", 20.0f, "Times-Roman", 7);
  EXPECT_EQ(plain.GetType(), 98);
  EXPECT_EQ(plain.number, 7);
  ASSERT_EQ(plain.partCount, 1);
  // The part table holds one slot more than partCount, and that last slot is a null terminator:
  // two slots for one part here, one slot for none further down.
  ASSERT_EQ(plain.parts.size(), 2u);
  EXPECT_EQ(plain.parts[1], nullptr);
  Text* text = TextPart(plain);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->first->fcolor, 4);
  // The text's padded right and bottom edges, from the formula's origin.
  int x1, y1, x2, y2;
  // The Text's right edge lies 5 past its width, and the formula's width and height reach exactly
  // to the Text's box edges, measured from the formula's origin.
  text->GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(plain.width, text->width + 5);
  EXPECT_EQ(plain.width, x2 - 40);
  EXPECT_EQ(plain.height, y2 - 100);

  // A fraction gives its bar Line first and the Text last, and the bar takes the formula's colour.
  Formel fraction(40, 100, 0, 0, 2, "\\frac{a}{b}", 20.0f, "Times-Roman", -1);
  ASSERT_EQ(fraction.partCount, 2);
  EXPECT_EQ(fraction.parts[0]->GetType(), TYPE_LINE);
  EXPECT_EQ(static_cast<Line*>(fraction.parts[0])->fcolor, 2);
  EXPECT_EQ(fraction.parts[1]->GetType(), TYPE_TEXT);
  EXPECT_EQ(fraction.parts[2], nullptr);

  // No parts: the maxima stay at 0.
  Formel empty(30, 50, 10, 10, 0, "", 20.0f, "Times-Roman", -1);
  EXPECT_EQ(empty.partCount, 0);
  ASSERT_EQ(empty.parts.size(), 1u);
  // With no parts the right and bottom maxima stay 0, so width is 0 - 30 and height is 0 - 50.
  EXPECT_EQ(empty.width, -30);
  EXPECT_EQ(empty.height, -50);
  Formel none(30, 50, 10, 10, 0, nullptr, 20.0f, nullptr, -1);
  EXPECT_EQ(none.formel, "");
  EXPECT_EQ(none.partCount, 0);

  // The hit box starts the size above the baseline, without a margin.
  Formel tall(10, 100, 0, 0, 0, "x", 24.0f, "Times-Roman", -1);
  // At size 24 and baseline 100 the hit box starts at y 76, and Contains includes that top row but
  // not row 75 or column 9.
  tall.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 76);
  EXPECT_EQ(x2, 10 + tall.width);
  EXPECT_EQ(y2, 100 + tall.height);
  EXPECT_EQ(tall.Contains(10, 76), 1);
  EXPECT_EQ(tall.Contains(10, 75), 0);
  EXPECT_EQ(tall.Contains(9, 90), 0);
}

TEST_F(FormelTest, DrawsItsBarAndTextOnBothTargets) {
  Formel f(100, 100, 0, 0, 4, "\\frac{a}{b}", 20.0f, "Times-Roman", -1);
  Line* bar = static_cast<Line*>(f.parts[0]);
  // The bar is a horizontal Line (height 0) at y 94 for a baseline of 100 at size 20, and its end
  // is used below as the right limit of the ink.
  ASSERT_EQ(bar->y, 94);
  ASSERT_EQ(bar->height, 0);
  const int barEnd = bar->x + bar->width;
  f.Draw(1.0f, 0, 0);
  target.Sync();
  const unsigned long blue = PixelTable[4];
  // Draw paints both the window and the backing pixmap, so each check runs on both.
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    // The bar, two pixels thick, from its start to its end.
    EXPECT_GE(target.Count(d, 101, 93, barEnd - 101, 3, blue), 2 * (barEnd - 101) - 2);
    // The numerator above it, the denominator below.
    EXPECT_GT(target.Count(d, 100, 80, 20, 12, blue), 0);
    // The denominator band lies below the bar row 94.
    EXPECT_GT(target.Count(d, 100, 97, 20, 10, blue), 0);
  }
  const InkBox ink = Ink();
  EXPECT_GE(ink.x1, 100);
  EXPECT_LE(ink.x2, barEnd + 2);
  EXPECT_LE(ink.y2, 110);

  // At zoom 2 with an offset everything doubles and shifts.
  target.Clear();
  // Zoom 2 doubles the positions, so every blue pixel lands at row 150 or lower and the rows above
  // stay clear.
  f.Draw(2.0f, 5, 0);
  target.Sync();
  EXPECT_GT(target.Count(target.pixmap, 205, 186, 2 * (barEnd - 101), 4, blue),
            2 * (barEnd - 101));
  EXPECT_EQ(target.Count(target.pixmap, 0, 0, target.width, 150, blue), 0);

  // A root's overbar runs over the radicand to the end tick, which hangs
  // down from it.
  target.Clear();
  Formel root(100, 100, 0, 0, 4, "\\sqrt{x}", 16.0f, "Times-Roman", -1);
  // The root makes five strokes and then the Text, so parts[4] is the end tick and its x marks
  // where the overbar ends.
  const int overbarEnd = root.parts[4]->x;  // 14 + w from the root's x
  root.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_GE(target.Count(target.pixmap, 111, 83, overbarEnd - 111, 3, blue),
            2 * (overbarEnd - 111) - 2);
  EXPECT_GT(target.Count(target.pixmap, overbarEnd - 1, 85, 3, 2, blue), 0);
  // Nothing blue lies right of the tick, so the overbar stops at it.
  EXPECT_EQ(target.Count(target.pixmap, overbarEnd + 3, 70, 20, 40, blue), 0);

  // The outline alone, with the GCs as they are.
  target.Clear();
  // DrawShape uses the colour already set for drawing, not the formula's colour 4, so no blue
  // appears.
  SetDrawColour(PixelTable[2]);
  f.DrawShape(0, 0, 1.0f);
  target.Sync();
  EXPECT_GT(target.Count(target.pixmap, 101, 93, barEnd - 101, 3, PixelTable[2]), 0);
  EXPECT_EQ(target.CountAll(target.pixmap, blue), 0);
}

TEST_F(FormelTest, ARadicandLongerThanARequestDrawsAsItsVisibleStart) {
  // The text and the overbar both reach far past the target either way.
  auto source = [](size_t n) { return "\\sqrt{" + std::string(n, 'x') + "}"; };
  // A radicand of 2^20 characters must draw with no X errors and give the same pixels as 300
  // characters, since both run past the target's right edge.
  Formel whole(10, 100, 0, 0, 4, source(size_t{1} << 20).c_str(), 20.0f, "Times-Roman", -1);
  whole.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(XErrorCount(), 0);
  const auto drawn = target.AllPixels(target.pixmap);
  target.Clear();
  Formel start(10, 100, 0, 0, 4, source(300).c_str(), 20.0f, "Times-Roman", -1);
  start.Draw(1.0f, 0, 0);
  EXPECT_FALSE(Ink().Empty());
  EXPECT_TRUE(drawn == target.AllPixels(target.pixmap));
}

TEST_F(FormelTest, HandlesSitTheSizeAboveTheScaledBaseline) {
  Formel f(60, 100, 0, 0, 4, "ab", 20.0f, "Times-Roman", -1);
  f.DrawHandles(1.0f);
  target.Sync();
  const unsigned long red = PixelTable[1];
  // Handles appear only once selection is set.
  EXPECT_EQ(target.CountAll(target.pixmap, red), 0);  // not selected

  f.selection = 1;
  f.DrawHandles(2.0f);
  target.Sync();
  const int sx = 120, sw = 2 * f.width, sh = 2 * f.height;
  // With zoom 2 the scaled baseline is 200, and the handle top is 4 above it minus the unscaled
  // size 20; each handle is 8 by 8, so 64 pixels, 256 for all four.
  const int top = (200 - 4) - 20;  // the unscaled size off the scaled y
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    EXPECT_EQ(target.Count(d, sx - 4, top, 8, 8, red), 64);
    EXPECT_EQ(target.Count(d, sx + sw - 4, top, 8, 8, red), 64);
    EXPECT_EQ(target.Count(d, sx - 4, 200 + sh - 4, 8, 8, red), 64);
    EXPECT_EQ(target.Count(d, sx + sw - 4, 200 + sh - 4, 8, 8, red), 64);
    EXPECT_EQ(target.CountAll(d, red), 4 * 64);
  }
}

TEST_F(FormelTest, ElementTemplateAndPostScript) {
  Formel f(10, 120, 0, 0, 3, "\\frac{x y}{2}", 18.0f, "Helvetica", -1);
  f.position = 4;
  // The element writes its stored box, the source quoted, and the size as a float with six
  // decimals.
  EXPECT_EQ(WrittenText([&](FILE* out) { f.Write(out); }),
            "<FORMEL x=10 y=120 width=" + std::to_string(f.width) +
                " height=" + std::to_string(f.height) +
                " fcolor=3 formel=\"\\frac{x y}{2}\" size=18.000000 font=Helvetica position=4>"
                "</FORMEL>\n");

  // In a template the parts are written, not the source.
  const std::string parts = WrittenText([&](FILE* out) {
    for (int i = 0; i < f.partCount; i++) f.parts[i]->WriteTemplate(out);
  });
  EXPECT_NE(parts.find("<LINE "), std::string::npos);
  EXPECT_NE(parts.find("<TEXT "), std::string::npos);
  // A template holds no source: the parts' own templates are wrapped in a GROUP whose count is
  // partCount.
  EXPECT_EQ(WrittenText([&](FILE* out) { f.WriteTemplate(out); }),
            "<GROUP count=2>\n" + parts + "</GROUP>\n");

  // The page height is fixed first, so the parts and the formula write their PostScript against
  // the same global value.
  PaperHeight = 842;
  const std::string fragments = WrittenText([&](FILE* out) {
    for (int i = 0; i < f.partCount; i++) f.parts[i]->WritePostScript(out);
  });
  EXPECT_FALSE(fragments.empty());
  // The formula's PostScript is just its parts' fragments in order.
  EXPECT_EQ(WrittenText([&](FILE* out) { f.WritePostScript(out); }), fragments);
}

TEST_F(FormelTest, EncodesTheCreationRecord) {
  Formel f(640, 256, 0, 0, 5, "a^{2}", 20.5f, "Times-Bold", 33);
  int length = 0;
  // The record has a fixed length of 4124 bytes whatever the strings are, and each listed offset
  // holds one word: number 33, type 98, the passed 9, the position as the floats 0.5 and 0.25,
  // colour 5 and size 20.5.
  std::unique_ptr<MessageRecord> record(f.Encode(9, &length));
  ASSERT_EQ(length, 4124);
  ASSERT_EQ(record->length(), 4124u);
  std::vector<unsigned char> expected = RecordWords(
      4124, {{12, 3}, {20, 33}, {24, 98}, {32, 9}, {36, FloatToWord(0.5f)},
             {40, FloatToWord(0.25f)}, {4044, 5}, {4116, FloatToWord(20.5f)}});
  std::memcpy(&expected[44], "a^{2}", 5);
  std::memcpy(&expected[4048], "Times-Bold", 10);
  EXPECT_EQ(record->bytes, expected);

  // Strings longer than their fields are cut so that the NUL fits.
  Formel big(0, 0, 0, 0, 0, std::string(5000, 'x').c_str(), 20.0f, std::string(100, 'F').c_str(),
             -1);
  record.reset(big.Encode(0, &length));
  // The source field runs from byte 44 to 4044, so a 5000-character source keeps 3999 characters
  // and the NUL.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record->bytes[44])),
            std::string(3999, 'x'));
  // The font field starts at 4048 and keeps 63 characters and its NUL, so the word after it stays
  // zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record->bytes[4048])),
            std::string(63, 'F'));
  EXPECT_EQ(record->bytes[4112], 0);
}

TEST_F(FormelTest, CloneMoveAndState) {
  Formel f(50, 100, 0, 0, 4, "\\sqrt{x}", 20.0f, "Times-Roman", 12);
  f.position = 3;
  f.selection = 1;
  f.Hide();
  // Clone copies number, source, font, size and box, and makes new parts, but the copy is
  // unselected, at position 0 and visible again.
  std::unique_ptr<Formel> copy(f.Clone());
  EXPECT_EQ(copy->number, 12);
  EXPECT_EQ(copy->position, 0);
  EXPECT_EQ(copy->selection, 0);
  EXPECT_EQ(copy->visible, 1);
  EXPECT_EQ(copy->formel, f.formel);
  EXPECT_EQ(copy->font, f.font);
  EXPECT_EQ(copy->size, f.size);
  EXPECT_EQ(copy->width, f.width);
  EXPECT_EQ(copy->height, f.height);
  // A root makes six parts: five strokes and the Text.
  ASSERT_EQ(copy->partCount, 6);
  for (int i = 0; i < 6; i++) EXPECT_NE(copy->parts[i], f.parts[i]);

  // Moving moves the origin and every part.
  const int lineX = f.parts[0]->x, textX = f.parts[5]->x;
  // Move shifts the origin and every part by the same offset, including the Text item's baseline.
  f.Move(7, -3);
  EXPECT_EQ(f.x, 57);
  EXPECT_EQ(f.y, 97);
  EXPECT_EQ(f.parts[0]->x, lineX + 7);
  EXPECT_EQ(f.parts[5]->x, textX + 7);
  EXPECT_EQ(TextPart(f)->first->y, 97);

  // A new source and size: typeset again, the old values returned.
  StateRecord state;
  state.x = 20;
  state.y = 200;
  state.fcolor = 2;
  state.size = 4.0f;
  state.font = "Helvetica";
  state.text = "\\frac{a}{b}";
  // SwapState typesets the new source at the record's position and returns a new record with the
  // old position, colour, size, font and source; the part count drops from 6 to 2 and the old
  // parts are gone.
  std::unique_ptr<StateRecord> previous(f.SwapState(&state));
  EXPECT_EQ(previous->x, 57);
  EXPECT_EQ(previous->y, 97);
  EXPECT_EQ(previous->fcolor, 4);
  EXPECT_EQ(previous->size, 20.0f);
  EXPECT_EQ(previous->font, "Times-Roman");
  EXPECT_EQ(previous->text, "\\sqrt{x}");
  EXPECT_EQ(f.size, 10.0f);
  EXPECT_EQ(f.font, "Helvetica");
  EXPECT_EQ(f.formel, "\\frac{a}{b}");
  ASSERT_EQ(f.partCount, 2);
  EXPECT_EQ(f.parts[2], nullptr);
  EXPECT_EQ(TextPart(f)->first->font, "Helvetica");
  EXPECT_EQ(static_cast<Line*>(f.parts[0])->fcolor, 2);
  EXPECT_EQ(TextPart(f)->x, 20);
  EXPECT_EQ(WrittenText([&](FILE* out) { f.WriteTemplate(out); }).rfind("<GROUP count=2>\n", 0),
            0u);
  // Back again from the returned record.
  std::unique_ptr<StateRecord> undone(f.SwapState(previous.get()));
  EXPECT_EQ(f.formel, "\\sqrt{x}");
  EXPECT_EQ(f.partCount, 6);
  EXPECT_EQ(f.size, 20.0f);
  // A null record only reads the current state and leaves the parts as they are.
  std::unique_ptr<StateRecord> read(f.SwapState(nullptr));
  EXPECT_EQ(read->text, "\\sqrt{x}");
  EXPECT_EQ(f.partCount, 6);
}

}  // namespace
