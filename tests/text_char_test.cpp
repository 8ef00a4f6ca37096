// Single characters: drawn at every zoom, measured by their font,
// their box and handles, the element, the empty PostScript and the record.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/DrawContext.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TextTarget.h"
#include "text/Char.h"
#include "text/FontCache.h"

namespace {

using CharTest = TextTargetTest;

// The height is the font's full line height (largest ascent plus largest descent), and the top
// lies one largest ascent above the baseline y of 60.
TEST_F(CharTest, MeasuredByItsFont) {
  Char c(40, 60, 2, 'W', 20.0f, 0, "Times-Roman", 5, 3, 1.0f);
  XFontStruct* font = Times(20.0f);
  EXPECT_EQ(c.xfont, font->fid);
  int lh = font->max_bounds.ascent + font->max_bounds.descent;
  EXPECT_EQ(c.lineHeight, lh);
  EXPECT_EQ(c.height, lh);
  EXPECT_EQ(c.width, XTextWidth(font, "W", 1));
  EXPECT_EQ(c.top, 60 - font->max_bounds.ascent);
  EXPECT_EQ(c.GetType(), 30);
}

// At its own scale (and at 1.0) a character draws with its own font and
// without the offsets; at every other zoom with the font for size x zoom at
// the zoomed place, the offsets added, as a text item.
TEST_F(CharTest, DrawsAtEveryZoom) {
  // This character has scale 1.0, so it keeps Times at 20.
  Char one(40, 60, 2, 'W', 20.0f, 0, "Times-Roman", -1, 0, 1.0f);
  // This character has scale 2.0, so its own font is Times at 20 × 2 = 40.
  Char twice(40, 60, 0, 'W', 20.0f, 0, "Times-Roman", -1, 0, 2.0f);
  EXPECT_EQ(twice.xfont, Times(40.0f)->fid);
  struct Case {
    Char* c;
    float zoom;
    int dx, dy;
    float font;
    int x, y;
  } cases[] = {
      {&one, 1.0f, 30, 30, 20.0f, 40, 60},  // the offsets are not applied
      {&one, 2.0f, 0, 0, 40.0f, 80, 120},
      {&one, 0.5f, 3, 4, 10.0f, 23, 34},
      {&one, 1.5f, -5, 0, 30.0f, 55, 90},
      {&twice, 2.0f, 0, 0, 40.0f, 80, 120},
      {&twice, 1.0f, 0, 0, 40.0f, 80, 120},  // zoom 1.0 also draws at its scale
      {&twice, 2.5f, 0, 0, 50.0f, 100, 150},
      {&twice, 0.5f, 0, 0, 10.0f, 20, 30},
  };
  // Each case starts from a clear target and compares the ink with that font drawing "W" at (x,
  // y). For example, one at zoom 0.5 with offsets 3 and 4 lands at 40 × 0.5 + 3 = 23 and 60 × 0.5
  // + 4 = 34 in Times at 10.
  for (const Case& c : cases) {
    target.Clear();
    c.c->Draw(c.zoom, c.dx, c.dy);
    EXPECT_EQ(Ink(), TextInk(Times(c.font), c.x, c.y, "W")) << c.zoom << " " << c.c->scale;
  }
  target.Clear();
  // At zoom 3 the ink is colour 2 on the backing pixmap, and the zoomed draw does not replace
  // xfont.
  one.Draw(3.0f, 0, 0);
  EXPECT_GT(target.CountAll(target.pixmap, PixelTable[2]), 0);
  EXPECT_EQ(one.xfont, Times(20.0f)->fid);  // its own font stays

  // Far off the page: not wrapped round onto it.
  target.Clear();
  // Cut to the 16 bits of an X coordinate, 65536 + 40 would land back at 40. Neither the plain
  // draw nor the zoomed draw may leave ink.
  Char far(65536 + 40, 60, 0, 'W', 20.0f, 0, "Times-Roman", -1, 0, 1.0f);
  far.Draw(1.0f, 0, 0);
  far.Draw(2.0f, 0, 0);
  // Times 4, INT_MAX overflows an int, and halved it still lies far off the window, so both draws
  // must stay empty.
  Char huge(INT_MAX, INT_MAX, 0, 'W', 20.0f, 0, "Times-Roman", -1, 0, 4.0f);
  huge.Draw(4.0f, 0, 0);
  huge.Draw(0.5f, 0, 0);
  EXPECT_TRUE(Ink().Empty());
}

// Zoom 0.07 makes the font 20 × 0.07 = 1.4 pixels. The character becomes a box in its colour 4,
// its top left at (28 + 3, 42 + 4) = (31, 46).
TEST_F(CharTest, TooSmallToReadIsABoxOnTheBaseline) {
  Char c(400, 600, 4, 'W', 20.0f, 0, "Times-Roman", -1, 0, 1.0f);
  const float zoom = 0.07f;  // 1.4 pixels
  c.Draw(zoom, 3, 4);
  // Width and height are truncated after zooming. The assert keeps the box from being empty, so
  // the counts below test something.
  int w = static_cast<int>(c.width * zoom), h = static_cast<int>(c.height * zoom);
  ASSERT_GT(w * h, 0);
  target.Sync();
  const int left = static_cast<int>(400 * zoom) + 3, top = static_cast<int>(600 * zoom) + 4;
  // The window holds exactly the box and nothing else in colour 4, and so does the pixmap inside
  // the box.
  EXPECT_EQ(target.Count(target.pixmap, left, top, w, h, PixelTable[4]), w * h);
  EXPECT_EQ(target.CountAll(target.window, PixelTable[4]), w * h);
}

// With no pixmap and no window, no font is loaded and the width stays 0. A later ComputeMetrics
// loads it, and the same Draw then inks.
TEST_F(CharTest, MadeWithoutTargetItHasNoFontAndDrawsNothing) {
  DrawPixmap = 0;
  SetDrawTarget(target.display, 0);
  Char c(40, 60, 0, 'W', 20.0f, 7, "Times-Roman", -1, 0, 1.0f);
  EXPECT_EQ(c.xfont, 0u);
  EXPECT_EQ(c.lineHeight, 7);  // as given
  EXPECT_EQ(c.width, 0);
  target.Clear();
  c.Draw(1.0f, 0, 0);
  EXPECT_TRUE(Ink().Empty());
  c.ComputeMetrics();
  c.Draw(1.0f, 0, 0);
  EXPECT_EQ(Ink(), TextInk(Times(20.0f), 40, 60, "W"));
}

// The box reaches 5 beyond the glyph on every side. At (100, 100) it runs from x 95 to 100 + width
// + 5, and Contains is inclusive at 105 but not at 106.
TEST_F(CharTest, BoxAndHandles) {
  Char c(100, 100, 0, 'W', 20.0f, 0, "Times-Roman", -1, 0, 1.0f);
  int x1, y1, x2, y2;
  c.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 95);
  EXPECT_EQ(y1, 100 - c.height - 5);
  EXPECT_EQ(x2, 100 + c.width + 5);
  EXPECT_EQ(y2, 105);  // 5 below the baseline
  EXPECT_EQ(c.Contains(95, 105), 1);
  EXPECT_EQ(c.Contains(95, 106), 0);
  Char corner(2, 3, 0, 'W', 20.0f, 0, "Times-Roman", -1, 0, 1.0f);
  corner.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, -3);  // not clamped
  EXPECT_EQ(y1, 3 - corner.height - 5);
  // At the int limits the 5-pixel margin stops at INT_MIN and INT_MAX.
  Char edge(INT_MIN, INT_MAX, 0, 'W', 20.0f, 0, "Times-Roman", -1, 0, 1.0f);
  edge.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, INT_MIN);
  EXPECT_EQ(y2, INT_MAX);

  // Handles appear only once selection is set. They are four 8 × 8 squares of colour 1 centred on
  // the corners, such as 100 − 4 = 96 on the left.
  c.DrawHandles(1.0f);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[1]), 0);
  c.selection = 1;
  c.DrawHandles(1.0f);
  target.Sync();
  // The box's top is y - size, not the font's ascent.
  int top = 100 - 20, right = 100 + c.width, bottom = top + c.height;
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    EXPECT_EQ(target.CountAll(d, PixelTable[1]), 4 * 64);
    EXPECT_EQ(target.Count(d, 96, top - 4, 8, 8, PixelTable[1]), 64);
    EXPECT_EQ(target.Count(d, right - 4, top - 4, 8, 8, PixelTable[1]), 64);
    EXPECT_EQ(target.Count(d, 96, bottom - 4, 8, 8, PixelTable[1]), 64);
    EXPECT_EQ(target.Count(d, right - 4, bottom - 4, 8, 8, PixelTable[1]), 64);
  }
}

TEST_F(CharTest, ElementPostScriptAndRecord) {
  Char c(10, -20, 5, 'q', 12.5f, 0, "Courier", 17, 4, 1.0f);
  c.position = 6;
  const char* element =
      "<CHAR x=10 y=-20 size=12.500000 fcolor=5 font=Courier char=q position=6></CHAR>\n";
  EXPECT_EQ(WrittenText([&](FILE* f) { c.Write(f); }), element);
  EXPECT_EQ(WrittenText([&](FILE* f) { c.WriteTemplate(f); }), element);
  // Printed like a one-letter text, its y from the top of the paper.
  PaperHeight = 842;
  // The y is printed from the paper's top, 842 − (−20) = 862, with colour c5 and size 12.5 written
  // as 12.
  EXPECT_EQ(WrittenText([&](FILE* f) { c.WritePostScript(f); }),
            "/Courier /QPLCourier QPLvec ReEncode\n"
            "/QPLCourier findfont 12 scalefont setfont newpath c5 10 862 moveto (q) show stroke\n");
  // A closing parenthesis is escaped with a backslash inside the PostScript string.
  Char paren(1, 2, 0, ')', 10.0f, 0, "Courier", 17, 4, 1.0f);
  EXPECT_NE(WrittenText([&](FILE* f) { paren.WritePostScript(f); }).find("moveto (\\)) show"),
            std::string::npos);

  int length = 0;
  // The record is 52 bytes. It carries 9 at 32, number 17 at 20, index 4 at 48, and 'q' (0x71) in
  // the first byte of word 44.
  std::unique_ptr<MessageRecord> record(c.Encode(9, &length));
  EXPECT_EQ(length, 52);
  std::vector<unsigned char> expected =
      RecordWords(52, {{12, 13}, {20, 17}, {24, 13}, {32, 9}, {44, 0x71000000}, {48, 4}});
  EXPECT_EQ(record->bytes, expected);
  // Byte 0xE9 is kept whole, and index −1 puts 0xFF in byte 48.
  Char high(0, 0, 0, '\xE9', 12.0f, 0, "Courier", 1, -1, 1.0f);
  record.reset(high.Encode(0, &length));
  EXPECT_EQ(record->bytes[44], 0xE9);
  EXPECT_EQ(record->bytes[48], 0xFF);  // index -1

  EXPECT_EQ(c.SwapState(nullptr), nullptr);
  SetDrawColour(PixelTable[0]);
  // DrawShape leaves no ink.
  c.DrawShape(0, 0, 1.0f);
  EXPECT_TRUE(Ink().Empty());
}

// The clone keeps the place, colour, letter, size, font name, number and index. It goes back to
// scale 1 with Times at 10, and clears position and selection. It is visible even though the
// source was hidden.
TEST_F(CharTest, CloneIsMadeAtThePlainScale) {
  Char c(10, 20, 3, 'Z', 10.0f, 0, "Times-Roman", 8, 2, 2.0f);
  c.position = 4;
  c.selection = 1;
  c.Hide();
  std::unique_ptr<Char> copy(c.Clone());
  EXPECT_EQ(copy->x, 10);
  EXPECT_EQ(copy->y, 20);
  EXPECT_EQ(copy->fcolor, 3);
  EXPECT_EQ(copy->character, 'Z');
  EXPECT_EQ(copy->size, 10.0f);
  EXPECT_EQ(copy->font, "Times-Roman");
  EXPECT_EQ(copy->number, 8);
  EXPECT_EQ(copy->index, 2);
  EXPECT_EQ(copy->scale, 1.0f);
  EXPECT_EQ(copy->xfont, Times(10.0f)->fid);
  EXPECT_EQ(copy->position, 0);
  EXPECT_EQ(copy->selection, 0);
  EXPECT_EQ(copy->visible, 1);
}

}  // namespace
