// The formula typesetter: the parts that superscripts, subscripts,
// fractions, roots, big operators, function names and symbols make, the
// cutting of a source into tokens, and sources built to break the stacks.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "objects/Line.h"
#include "tests/harness/TextTarget.h"
#include "text/FontCache.h"
#include "text/FormulaLayout.h"
#include "text/FormulaSymbols.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// Where an item is drawn: its left end and its baseline.
struct Placed {
  std::string text;
  std::string font;
  int x, y;
  float size;
  bool operator==(const Placed& o) const {
    return text == o.text && font == o.font && x == o.x && y == o.y && size == o.size;
  }
};
void PrintTo(const Placed& p, std::ostream* os) {
  *os << "'" << p.text << "' " << p.font << " at (" << p.x << ", " << p.y << ") size " << p.size;
}

struct Box {
  int x1, y1, x2, y2;
  bool operator==(const Box& o) const {
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
};
void PrintTo(const Box& b, std::ostream* os) {
  *os << "(" << b.x1 << ", " << b.y1 << ", " << b.x2 << ", " << b.y2 << ")";
}

// The parts of one layout, owned by the test.
struct Laid {
  std::vector<std::unique_ptr<DrawObject>> parts;
  std::vector<Line*> lines;
  Text* text = nullptr;
  std::vector<TextItem*> items;
  std::string printed;  // what went to standard output

  std::vector<Placed> Places() const {
    std::vector<Placed> out;
    for (TextItem* i : items)
      out.push_back({*i->text, i->font, i->x + i->offx, i->y + i->offy, i->size});
    return out;
  }
  // The boxes passed to EmitFormulaLine: (x1, y1, x2, y2).
  std::vector<Box> LineBoxes() const {
    std::vector<Box> out;
    for (Line* l : lines) out.push_back({l->x, l->y, l->x + l->width, l->y + l->height});
    return out;
  }
  int W(size_t item) const { return items.at(item)->textWidth; }
};

Laid Layout(const char* source, int x, int y, float size, const char* font = "Times-Roman",
            int colour = 4) {
  Laid laid;
  testing::internal::CaptureStdout();
  DrawObject** table = FormulaLayout(x, y, colour, source, font, size);
  std::fflush(stdout);
  laid.printed = testing::internal::GetCapturedStdout();
  int n = 0;
  while (table[n]) n++;
  EXPECT_LT(n, kFormulaParts);
  for (int i = 0; i < n; i++) {
    laid.parts.emplace_back(table[i]);
    EXPECT_EQ(table[i]->Number(), -1);
    if (table[i]->GetType() == TYPE_LINE) {
      EXPECT_EQ(laid.text, nullptr) << "lines come before the Text";
      laid.lines.push_back(static_cast<Line*>(table[i]));
    } else {
      EXPECT_EQ(table[i]->GetType(), TYPE_TEXT);
      EXPECT_EQ(i, n - 1) << "the Text is the last part";
      laid.text = static_cast<Text*>(table[i]);
    }
  }
  if (laid.text)
    for (TextItem* item = laid.text->first; item; item = item->next) laid.items.push_back(item);
  return laid;
}

using FormulaTest = TextTargetTest;

TEST_F(FormulaTest, RunsAndTheEmptySource) {
  Laid empty = Layout("", 10, 20, 20.0f);
  EXPECT_TRUE(empty.parts.empty());

  Laid ab = Layout("ab", 100, 200, 20.0f, "Courier", 3);
  ASSERT_NE(ab.text, nullptr);
  ASSERT_EQ(ab.items.size(), 1u);
  EXPECT_EQ(ab.items[0]->offx, 0);
  EXPECT_EQ(ab.items[0]->offy, 0);
  EXPECT_EQ(ab.Places()[0], (Placed{"ab", "Courier", 100, 200, 20.0f}));
  EXPECT_EQ(ab.text->x, 100);
  EXPECT_EQ(ab.text->y, 200);
  EXPECT_EQ(ab.text->size, 20.0f);
  EXPECT_EQ(ab.items[0]->fcolor, 3);
  EXPECT_EQ(ab.items[0]->number, -1);
  XFontStruct* courier = CachedFontInfo(LoadFont(target.display, "Courier", 20.0f));
  EXPECT_EQ(ab.W(0), XTextWidth(courier, "ab", 2));
}

TEST_F(FormulaTest, FractionPutsTheBarUnderTheNumeratorAsLongAsTheDenominator) {
  Laid f = Layout("\\frac{a}{b}c", 100, 200, 20.0f);
  ASSERT_EQ(f.items.size(), 3u);
  const int wb = f.W(1);
  EXPECT_EQ(f.Places()[0], (Placed{"a", "Times-Roman", 102, 193, 10.0f}));
  EXPECT_EQ(f.Places()[1], (Placed{"b", "Times-Roman", 102, 203, 10.0f}));
  // The pen after the closer, and the size back at 20.
  EXPECT_EQ(f.Places()[2], (Placed{"c", "Times-Roman", 104 + wb, 200, 20.0f}));
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.LineBoxes()[0], (Box{101, 194, 103 + wb, 194}));
  Line* bar = f.lines[0];
  EXPECT_EQ(bar->linewidth, 2);
  EXPECT_EQ(bar->linestyle, 0);
  EXPECT_EQ(bar->arrowstyle, 0);
  EXPECT_EQ(bar->ori, 0);
  EXPECT_EQ(bar->fcolor, 4);
}

TEST_F(FormulaTest, ScriptsHalveTheSizeAndComeBackOneSmallerWhenOdd) {
  Laid sup = Layout("x^{2}y", 0, 200, 15.0f);
  ASSERT_EQ(sup.items.size(), 3u);
  EXPECT_EQ(sup.Places()[1], (Placed{"2", "Times-Roman", sup.W(0), 194, 7.0f}));
  EXPECT_EQ(sup.Places()[2], (Placed{"y", "Times-Roman", sup.W(0) + sup.W(1), 200, 14.0f}));

  Laid sub = Layout("x_{i}y", 0, 200, 20.0f);
  EXPECT_EQ(sub.Places()[1], (Placed{"i", "Times-Roman", sub.W(0), 205, 10.0f}));
  EXPECT_EQ(sub.Places()[2].y, 200);
  EXPECT_EQ(sub.Places()[2].size, 20.0f);

  // The superscript of a subscript starts at the subscript's left end.
  Laid both = Layout("x_{i}^{2}z", 0, 200, 20.0f);
  ASSERT_EQ(both.items.size(), 4u);
  EXPECT_EQ(both.Places()[2], (Placed{"2", "Times-Roman", both.W(0), 205 - 15, 10.0f}));
  EXPECT_EQ(both.Places()[3].y, 205 - 15 + 9);  // the subscript's drop stays
}

TEST_F(FormulaTest, RootsDrawFiveStrokes) {
  Laid r = Layout("\\sqrt{x}y", 0, 100, 16.0f);
  ASSERT_EQ(r.items.size(), 2u);
  const int w = r.W(0);
  EXPECT_EQ(r.Places()[0].x, 12);
  const std::vector<Box> strokes = {{2, 92, 5, 92},
                                    {5, 102, 8, 92},
                                    {8, 84, 10, 102},
                                    {10, 84, 14 + w, 84},
                                    {14 + w, 84, 14 + w, 86}};
  EXPECT_EQ(r.LineBoxes(), strokes);
  EXPECT_EQ(r.Places()[1].x, 16 + w);

  Laid indexed = Layout("\\sqrt[3]{x}", 0, 100, 16.0f);
  ASSERT_EQ(indexed.items.size(), 2u);
  EXPECT_EQ(indexed.Places()[0], (Placed{"3", "Times-Roman", 2, 90, 8.0f}));
  EXPECT_EQ(indexed.Places()[1], (Placed{"x", "Times-Roman", 12, 100, 16.0f}));
  EXPECT_EQ(indexed.LineBoxes(), strokes);

  // One blank may stand before the brace; two make the command unknown.
  EXPECT_EQ(Layout("\\sqrt {x}", 0, 100, 16.0f).lines.size(), 5u);
  EXPECT_EQ(Layout("\\sqrt\t[3]{x}", 0, 100, 16.0f).lines.size(), 5u);
}

TEST_F(FormulaTest, NestedRootsDrawTheInnerOneSmaller) {
  Laid r = Layout("\\sqrt{\\sqrt{x}}", 0, 100, 15.0f);
  ASSERT_EQ(r.lines.size(), 10u);
  const int w = r.W(0);
  EXPECT_EQ(r.Places()[0].x, 22);
  // The inner sign is drawn with r = 13 from the inner opener's x (11).
  EXPECT_EQ(r.LineBoxes()[0], (Box{12, 94, 15, 94}));
  EXPECT_EQ(r.LineBoxes()[3].y1, 87);
  EXPECT_EQ(r.LineBoxes()[4], (Box{23 + w, 87, 23 + w, 89}));
  // The size comes back as 14: the pen moves on by 3, and the outer sign
  // is drawn with r = 14.
  EXPECT_EQ(r.LineBoxes()[8], (Box{8, 86, 26 + w, 86}));
  EXPECT_EQ(r.LineBoxes()[9], (Box{26 + w, 86, 26 + w, 88}));

  // The root's lines are made before the bar of the fraction around it.
  Laid f = Layout("\\frac{\\sqrt{a}}{b}", 0, 100, 20.0f);
  ASSERT_EQ(f.lines.size(), 6u);
  EXPECT_EQ(f.LineBoxes()[0], (Box{3, 88, 5, 88}));
  EXPECT_EQ(f.LineBoxes()[5], (Box{1, 94, 3 + f.W(1), 94}));
}

TEST_F(FormulaTest, BigOperatorsAndTheirLimits) {
  Laid i = Layout("\\int_{a}^{b} c", 0, 100, 20.0f);
  ASSERT_EQ(i.items.size(), 4u);
  const int W = i.W(0);
  EXPECT_EQ(i.Places()[0], (Placed{"\xF2", "Symbol", 0, 105, 30.0f}));
  EXPECT_EQ(i.Places()[1], (Placed{"a", "Times-Roman", 6, 115, 10.0f}));
  EXPECT_EQ(i.Places()[2], (Placed{"b", "Times-Roman", 6, 78, 10.0f}));
  EXPECT_EQ(i.Places()[3], (Placed{" c", "Times-Roman", W + 5, 98, 20.0f}));

  // After a lower limit alone: the sum's next token S/4 below its
  // baseline, the product's and the integral's on it.
  struct Case {
    const char* source;
    int y;
    float bigSize;
  } cases[] = {{"\\sum_{i} x", 105, 30.0f}, {"\\prod_{i} x", 100, 30.0f},
               {"\\int_{i} x", 100, 30.0f}};
  for (const Case& c : cases) {
    Laid l = Layout(c.source, 0, 100, 20.0f);
    ASSERT_EQ(l.items.size(), 3u) << c.source;
    EXPECT_EQ(l.Places()[0].size, c.bigSize) << c.source;
    EXPECT_EQ(l.Places()[2].y, c.y) << c.source;
    EXPECT_EQ(l.Places()[2].size, 20.0f) << c.source;
  }
  Laid sum = Layout("\\sum_{i}x", 0, 100, 20.0f);
  EXPECT_EQ(sum.Places()[1], (Placed{"i", "Times-Roman", 2, 120, 10.0f}));
  EXPECT_EQ(sum.Places()[2].x, sum.W(0) + 4);

  // Without a limit: 5 pixels below the baseline at 1.5 times the size, the
  // next token 4 pixels after the glyph.
  Laid plain = Layout("\\sum x", 10, 100, 20.0f);
  ASSERT_EQ(plain.items.size(), 2u);
  EXPECT_EQ(plain.Places()[0], (Placed{"S", "Symbol", 10, 105, 30.0f}));
  EXPECT_EQ(plain.Places()[1], (Placed{" x", "Times-Roman", 10 + plain.W(0) + 4, 100, 20.0f}));
  Laid prod = Layout("\\prod\\int", 0, 100, 20.0f);
  EXPECT_EQ(prod.Places()[0].text, "P");
  EXPECT_EQ(prod.Places()[1].x, prod.W(0) + 4);
}

TEST_F(FormulaTest, FunctionNamesAndTheirLimits) {
  for (const char* name : {"lim", "gcd"}) {
    std::string source = std::string("\\") + name + "_{n}m";
    Laid l = Layout(source.c_str(), 50, 100, 20.0f);
    ASSERT_EQ(l.items.size(), 3u) << name;
    EXPECT_EQ(l.Places()[0], (Placed{name, "Times-Bold", 50, 100, 20.0f}));
    // The limit under the first letter; the pen back past the name.
    EXPECT_EQ(l.Places()[1], (Placed{"n", "Times-Roman", 50, 107, 10.0f}));
    EXPECT_EQ(l.Places()[2], (Placed{"m", "Times-Roman", 50 + l.W(0), 100, 20.0f}));
  }
  // A limit wider than the name leaves the pen at its end.
  Laid wide = Layout("\\Pr_{nnnnnnnn}m", 0, 100, 20.0f);
  EXPECT_EQ(wide.Places()[2].x, wide.W(1));
  Laid sin = Layout("\\sinh x", 0, 100, 20.0f);
  EXPECT_EQ(sin.Places()[0], (Placed{"sinh", "Times-Bold", 0, 100, 20.0f}));
}

TEST_F(FormulaTest, SourcesAreCutIntoTheLongestCompleteTokens) {
  struct Case {
    const char* source;
    std::vector<std::string> items;  // text, then font, for each item
    std::string printed;
  } cases[] = {
      {"x^2", {"x", "F", "2", "F"}, "^"},
      {"\\foo", {"foo", "F"}, "\\"},
      {"\\Alpha", {"Alpha", "F"}, "\\"},
      {"\\sqrt  {x}", {"sqrt  ", "F", "x", "F"}, "\\{"},
      {"\\sqrt x", {"sqrt x", "F"}, "\\"},
      {"\\frac  {", {"frac  ", "F"}, "\\{"},
      {"\\infinity", {"inf", "Times-Bold", "inity", "F"}, ""},
      {"\\inx", {"\xCE", "Symbol", "x", "F"}, ""},
      {"\\sum_x", {"S", "Symbol", "x", "F"}, "_"},
      {"\\alpha2", {"a", "Symbol", "2", "F"}, ""},
      {"a*b", {"a", "F", "*", "F", "b", "F"}, ""},
      {"a/*b", {"a/", "F", "*", "F", "b", "F"}, ""},
      {"/*b", {"b", "F"}, ""},
      {"|x|", {"x", "F"}, "||"},
      {"[x]", {"x", "F"}, "[]"},
      {"f'", {"f", "F"}, "'"},
      {"a\nb", {"a", "F", "b", "F"}, "\n"},
      {"{a}", {"a", "F"}, "{"},
      {"a}b", {"a", "F", "b", "F"}, ""},
      {"\\{a\\}", {"{", "F", "a", "F", "}", "F"}, ""},
      {"\\neq\\neg\\leftarrow", {"\xB9", "Symbol", "\xAC", "Times-Bold", "\xAC", "Symbol"}, ""},
      {"\\ldots\\cdots", {"...", "F", "\xB7\xB7\xB7", "F"}, ""},
      {"a\xE9#%b", {"a", "F", "b", "F"}, "\xE9#%"},
      {"\t a+b=c", {"\t a+b=c", "F"}, ""},
  };
  for (const Case& c : cases) {
    Laid l = Layout(c.source, 0, 100, 20.0f, "Helvetica");
    std::vector<std::string> got;
    for (TextItem* item : l.items) {
      got.push_back(*item->text);
      got.push_back(item->font == "Helvetica" ? "F" : item->font);
    }
    EXPECT_EQ(got, c.items) << c.source;
    EXPECT_EQ(l.printed, c.printed) << c.source;
    EXPECT_TRUE(l.lines.empty()) << c.source;
  }
  // The unknown byte moves nothing: the run starts at the pen.
  Laid caret = Layout("x^2", 0, 100, 20.0f);
  EXPECT_EQ(caret.Places()[1].x, caret.W(0));
}

TEST_F(FormulaTest, EveryTableCommandSetsItsGlyph) {
  for (int i = 1; i < FormulaSymbolCount; i++)
    EXPECT_LT(std::strcmp(FormulaSymbols[i - 1].command, FormulaSymbols[i].command), 0)
        << FormulaSymbols[i].command;
  // 38 Greek letter rules with one shared, 64 other single glyphs and the
  // 32 function names.
  EXPECT_EQ(FormulaSymbolCount, 39 + 58 + 32);
  for (int i = 0; i < FormulaSymbolCount; i++) {
    const FormulaSymbol& entry = FormulaSymbols[i];
    EXPECT_EQ(FindFormulaSymbol(entry.command), &entry);
    Laid l = Layout(entry.command, 5, 100, 20.0f, "Helvetica");
    ASSERT_EQ(l.items.size(), 1u) << entry.command;
    EXPECT_EQ(l.Places()[0], (Placed{entry.glyph, entry.font ? entry.font : "Helvetica", 5, 100,
                                     20.0f}))
        << entry.command;
    EXPECT_EQ(l.printed, "") << entry.command;
  }
  EXPECT_EQ(FindFormulaSymbol("\\epsilon"), nullptr);
  EXPECT_EQ(FindFormulaSymbol(""), nullptr);
}

TEST_F(FormulaTest, GlyphsPlacedApartFromThePen) {
  const float S = 16.0f;
  auto one = [&](const char* source) { return Layout(source, 100, 100, S); };
  Laid pm = one("\\pm");
  ASSERT_EQ(pm.items.size(), 2u);
  EXPECT_EQ(pm.Places()[0], (Placed{"+", "Times-Roman", 100, 98, S}));
  EXPECT_EQ(pm.Places()[1], (Placed{"-", "Times-Roman", 100, 102, S}));
  Laid mp = one("\\mp");
  EXPECT_EQ(mp.Places()[0], (Placed{"-", "Times-Roman", 100, 98, S}));
  EXPECT_EQ(mp.Places()[1], (Placed{"+", "Times-Roman", 100, 102, S}));

  Laid vdots = one("\\vdots");
  ASSERT_EQ(vdots.items.size(), 3u);
  EXPECT_EQ(vdots.Places()[0].x, 100);
  EXPECT_EQ(vdots.Places()[1], (Placed{".", "Times-Roman", 100, 96, S}));
  EXPECT_EQ(vdots.Places()[2], (Placed{".", "Times-Roman", 100, 100, S}));
  EXPECT_EQ(vdots.Places()[0].y, 92);
  Laid ddots = one("\\ddots");
  const int dot = ddots.W(0);
  EXPECT_EQ(ddots.Places()[1], (Placed{".", "Times-Roman", 100 + dot, 96, S}));
  EXPECT_EQ(ddots.Places()[2], (Placed{".", "Times-Roman", 100 + 2 * dot, 100, S}));

  // The slash is set 1.2 times larger, and the next glyph starts one slash
  // width left of the slash.
  Laid neq = one("\\not=");
  ASSERT_EQ(neq.items.size(), 2u);
  EXPECT_EQ(neq.Places()[0], (Placed{"/", "Times-Roman", 100, 101, static_cast<float>(S * 1.2)}));
  EXPECT_EQ(neq.Places()[1].x, 100 - neq.W(0));

  for (const char* arrow : {"\\to", "\\rightarrow"}) {
    Laid a = one((std::string(arrow) + "x").c_str());
    EXPECT_EQ(a.Places()[0], (Placed{"\xAE", "Symbol", 101, 100, S})) << arrow;
    EXPECT_EQ(a.Places()[1].x, 100 + a.W(0) + 2) << arrow;
  }
  Laid prime = one("f\\prime");
  EXPECT_EQ(prime.Places()[1], (Placed{"'", "Times-Bold", 100 + prime.W(0), 98, S}));
  EXPECT_EQ(one("\\infty").Places()[0],
            (Placed{"\xA5", "Symbol", 100, 100, static_cast<float>(S * 1.2)}));
  Laid back = one("\\backslash x");
  EXPECT_EQ(back.Places()[0], (Placed{"\\", "Times-Roman", 100, 100, S}));
  EXPECT_EQ(back.Places()[1].x, 100 + back.W(0) + 2);

  Laid top = one("\\top x");
  ASSERT_EQ(top.items.size(), 4u);
  const int dash = top.W(0), bar = top.W(2);
  EXPECT_EQ(top.Places()[0], (Placed{"-", "Times-Bold", 100, 88, S}));
  EXPECT_EQ(top.Places()[1], (Placed{"-", "Times-Bold", 100 + dash - dash / 2, 88, S}));
  const int afterSecond = 100 + 2 * dash - dash / 2;
  EXPECT_EQ(top.Places()[2], (Placed{"|", "Times-Roman", afterSecond - dash / 2, 100, S}));
  EXPECT_EQ(top.Places()[3].x, afterSecond + bar);

  Laid vdash = one("\\vdash");
  ASSERT_EQ(vdash.items.size(), 3u);
  EXPECT_EQ(vdash.Places()[1], (Placed{"-", "Times-Bold", 100, 100, S}));
  EXPECT_EQ(vdash.Places()[2].x, 100 + vdash.W(1) - vdash.W(1) / 2);
  Laid models = one("\\models");
  EXPECT_EQ(models.Places()[1], (Placed{"=", "Times-Bold", 100 + models.W(0) - (3 * models.W(0)) / 4,
                                        100, S}));
  for (const char* parallel : {"\\parallel", "\\|"}) {
    Laid p = one(parallel);
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p.Places()[1], (Placed{"|", "Times-Bold", 100 + p.W(0), 100, S}));
  }
  Laid dashv = one("\\dashv");
  ASSERT_EQ(dashv.items.size(), 3u);
  EXPECT_EQ(dashv.Places()[2], (Placed{"|", "Times-Bold", 100 + 2 * dashv.W(0), 100, S}));
  Laid star = one("a*");
  EXPECT_EQ(star.Places()[1], (Placed{"*", "Times-Roman", 100 + star.W(0), 104, S}));
}

TEST_F(FormulaTest, StrayBracesAndSeparatorsSetNothing) {
  // A closer or separator with no open group leaves the pen alone.
  for (const char* source : {"a}b", "a}{b", "a]{b", "a}^{b"}) {
    Laid l = Layout(source, 0, 100, 20.0f);
    ASSERT_EQ(l.items.size(), 2u) << source;
    EXPECT_EQ(l.Places()[1], (Placed{"b", "Times-Roman", l.W(0), 100, 20.0f})) << source;
  }
  // A superscript after an empty subscript at the very start takes back
  // no width.
  Laid start = Layout("_{}^{a}", 30, 100, 20.0f);
  ASSERT_EQ(start.items.size(), 1u);
  EXPECT_EQ(start.Places()[0], (Placed{"a", "Times-Roman", 30, 105 - 15, 10.0f}));
  // Groups left open at the end draw nothing.
  Laid open = Layout("\\frac{a}{b", 0, 100, 20.0f);
  EXPECT_TRUE(open.lines.empty());
  EXPECT_EQ(open.items.size(), 2u);
  EXPECT_EQ(open.text->size, 20.0f);  // the formula's size, not the open group's
}

TEST_F(FormulaTest, SeparatorsInScriptsDoNotDependOnEarlierFormulas) {
  // '}{' in a superscript reads the x its opener saved, whatever an earlier
  // formula left in the slot.
  const char* source = "ab^{x}{y}";
  Laid first = Layout(source, 0, 100, 20.0f);
  Layout("\\frac{\\frac{a}{b}}{c}", 700, 100, 20.0f);
  Laid again = Layout(source, 0, 100, 20.0f);
  EXPECT_EQ(first.Places(), again.Places());
  ASSERT_EQ(again.items.size(), 3u);
  EXPECT_EQ(again.Places()[2].x, again.W(0) + 10 / 4);
}

TEST_F(FormulaTest, HostileNestingStaysInsideTheStacks) {
  // Twelve open groups: the two innermost open nothing, so their contents
  // stay at the tenth group's size and their closers close nothing else.
  std::string deep;
  for (int i = 0; i < 12; i++) deep += "^{";
  deep += "z";
  for (int i = 0; i < 12; i++) deep += "}";
  deep += "w";
  Laid l = Layout(deep.c_str(), 0, 500, 4096.0f);
  ASSERT_EQ(l.items.size(), 2u);
  EXPECT_EQ(l.Places()[0].size, 4.0f);
  EXPECT_EQ(l.Places()[1].y, 500);
  EXPECT_EQ(l.Places()[1].size, 4096.0f);

  // A limit opener beyond the stack still sets its operator or name.
  std::string limits;
  for (int i = 0; i < 10; i++) limits += "_{";
  limits += "\\sum_{a}\\lim_{b}";
  Laid ops = Layout(limits.c_str(), 0, 500, 4096.0f);
  ASSERT_EQ(ops.items.size(), 4u);
  EXPECT_EQ(ops.Places()[0].text, "S");
  EXPECT_EQ(ops.Places()[2].text, "lim");

  // A network-sized source of roots: the table keeps 198 lines, the Text
  // and the null.
  std::string roots;
  while (roots.size() + 8 < 4000) roots += "\\sqrt{x}";
  Laid many = Layout(roots.c_str(), 0, 100, 20.0f);
  EXPECT_EQ(many.lines.size(), static_cast<size_t>(kFormulaParts - 2));
  ASSERT_NE(many.text, nullptr);
  EXPECT_EQ(many.items.size(), roots.size() / 8);

  // 4000 openers in a row, and every kind of opener deeply nested.
  Laid openers = Layout(std::string(4000, '{').insert(0, 1, 'a').c_str(), 0, 100, 20.0f);
  EXPECT_EQ(openers.items.size(), 1u);
  std::string mixed;
  for (int i = 0; i < 300; i++) mixed += "\\frac{\\sqrt[x_{\\int_{";
  Laid m = Layout(mixed.c_str(), 0, 100, 20.0f);
  EXPECT_FALSE(m.items.empty());
}

TEST_F(FormulaTest, ExtremeSizesAndPositionsSaturate) {
  const char* source = "\\frac{\\sqrt{x^{2}}}{\\sum_{i}^{n}y}\\int_{a}^{b}\\lim_{n}\\not=";
  for (float size : {1e30f, -1e30f, NAN, 0.0f, -7.0f, 2147483520.0f}) {
    for (int x : {0, INT_MAX, INT_MIN}) {
      Laid l = Layout(source, x, x, size);
      EXPECT_EQ(l.lines.size(), 6u) << size << " " << x;
    }
  }
}

}  // namespace
