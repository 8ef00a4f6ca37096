// Text items: measuring, drawing at their own scale, zoomed and too small to
// read, the element, PostScript, the creation record, copies and state.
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
#include "tests/harness/TextTarget.h"
#include "text/FontCache.h"
#include "text/InkBounds.h"
#include "text/TextDraw.h"
#include "text/TextItem.h"

namespace {

using TextItemTest = TextTargetTest;

TEST_F(TextItemTest, MeasuresAndDrawsEachLineOneLineHeightApart) {
  TextItem item(50, 60, 5, 3, 0, 0, "H\nT", 3, 20.0f, "Times-Roman", 7, 7, 1.0f);
  XFontStruct* font = Times(20.0f);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(item.fontId, font->fid);
  EXPECT_EQ(item.ascent, font->max_bounds.ascent);
  EXPECT_EQ(item.descent, font->max_bounds.descent);
  int lh = item.ascent + item.descent;
  EXPECT_EQ(item.lineHeight, lh);
  EXPECT_EQ(item.textWidth, std::max(XTextWidth(font, "H", 1), XTextWidth(font, "T", 1)));
  EXPECT_EQ(item.textHeight, 2 * lh);
  EXPECT_EQ(item.width, 0);  // the base box stays empty
  EXPECT_EQ(item.height, 0);

  item.Draw(1.0f, 0, 0);
  // Rows above the first baseline hold the first line only.
  EXPECT_EQ(Ink(0, 0, target.width, 63), TextInk(font, 55, 63, "H"));
  EXPECT_EQ(Ink(0, 63, target.width, target.height - 63), TextInk(font, 55, 63 + lh, "T"));
  EXPECT_EQ(target.Count(target.pixmap, 0, 0, target.width, target.height, PixelTable[0]) > 0, true);

  target.Clear();
  item.Draw(1.0f, 10, 20);  // offsets after the scaling
  EXPECT_EQ(Ink(0, 0, target.width, 83), TextInk(font, 65, 83, "H"));
}

TEST_F(TextItemTest, OwnScaleDrawsWithItsOwnFontAtScaledPlaces) {
  TextItem item(30, 40, 2, 1, 0, 2, "Hi", 2, 10.0f, "Times-Roman", -1, -1, 2.0f);
  XFontStruct* font = Times(20.0f);
  EXPECT_EQ(item.fontId, font->fid);
  item.Draw(2.0f, 0, 0);
  InkBox expected = TextInk(font, 64, 82, "Hi");
  EXPECT_EQ(Ink(), expected);
  EXPECT_GT(target.Count(target.pixmap, 0, 0, target.width, target.height, PixelTable[2]), 0);
  EXPECT_EQ(item.zoomFontId, 0u);
  // Zoom 1.0 draws the same way, whatever the scale.
  target.Clear();
  item.Draw(1.0f, 0, 0);
  EXPECT_EQ(Ink(), expected);
}

TEST_F(TextItemTest, ZoomedDrawingUsesTheFontForTheZoom) {
  TextItem item(30, 40, 3, 2, 0, 0, "H\nT", 3, 10.0f, "Times-Roman", -1, -1, 1.0f);
  int lh = item.lineHeight;
  item.Draw(2.0f, 5, 6);
  XFontStruct* twice = Times(20.0f);
  EXPECT_EQ(item.zoomFontId, twice->fid);
  // Page values and offsets are scaled one by one, then the shift added.
  int left = 60 + 5 + 6, base = 80 + 6 + 4;
  EXPECT_EQ(Ink(0, 0, target.width, base), TextInk(twice, left, base, "H"));
  int second = (40 + lh) * 2 + 6 + 4;
  EXPECT_EQ(Ink(0, base, target.width, target.height - base), TextInk(twice, left, second, "T"));

  target.Clear();
  item.Draw(3.0f, 0, 0);
  XFontStruct* thrice = Times(30.0f);
  EXPECT_EQ(item.zoomFontId, thrice->fid);
  EXPECT_NE(item.zoomFontId, twice->fid);
  EXPECT_EQ(Ink(0, 0, target.width, 126), TextInk(thrice, 99, 126, "H"));
}

TEST_F(TextItemTest, TextTooSmallToReadIsABoxOnTheBaseline) {
  TextItem item(100, 100, 10, 20, 0, 4, "Hello, wide world\nsecond line", 29, 12.0f,
                "Times-Roman", -1, -1, 1.0f);
  for (float zoom : {0.1f, 0.125f}) {
    target.Clear();
    item.Draw(zoom, 3, 4);
    int left = static_cast<int>(100 * zoom) + 3 + static_cast<int>(10 * zoom);
    int top = static_cast<int>(100 * zoom) + 4 + static_cast<int>(20 * zoom);
    int w = static_cast<int>(item.textWidth * zoom), h = static_cast<int>(item.textHeight * zoom);
    ASSERT_GT(w * h, 0);
    target.Sync();
    EXPECT_EQ(target.Count(target.pixmap, left, top, w, h, PixelTable[4]), w * h) << zoom;
    EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[4]), w * h) << zoom;
    EXPECT_EQ(target.CountAll(target.window, PixelTable[4]), w * h) << zoom;
    EXPECT_EQ(item.zoomFontId, 0u);
  }
  target.Clear();
  item.Draw(0.2f, 0, 0);  // 2.4 pixels: text again
  EXPECT_EQ(item.zoomFontId, LoadFont(target.display, "Times-Roman", 12.0f * 0.2f));
}

// An item without text draws and prints nothing; it is written as an empty
// element, which keeps its line in a file.
TEST_F(TextItemTest, ItemsWithoutTextDrawAndPrintNothing) {
  TextItem none(10, 20, 0, 0, 0, 0, nullptr, 0, 12.7f, "Times-Roman", -1, -1, 1.0f);
  EXPECT_FALSE(none.text.has_value());
  EXPECT_EQ(none.textWidth, 0);
  EXPECT_EQ(none.textHeight, 12);  // the size, truncated
  EXPECT_GT(none.lineHeight, 0);
  TextItem empty(10, 40, 0, 0, 0, 0, "abc", 0, 12.0f, "Times-Roman", -1, -1, 1.0f);
  EXPECT_EQ(*empty.text, "");
  TextItem negative(10, 60, 0, 0, 0, 0, "abc", -5, 12.0f, "Times-Roman", -1, -1, 1.0f);
  EXPECT_EQ(negative.length, 0);
  EXPECT_EQ(*negative.text, "");
  for (TextItem* item : {&none, &empty, &negative}) {
    item->Draw(1.0f, 0, 0);
    item->Draw(2.0f, 0, 0);
    item->DrawShape(0, 0, 1.0f);
  }
  EXPECT_TRUE(Ink().Empty());
  const char* emptyElement =
      "<TEXTITEM x=10 y=20 offx=0 offy=0 line=0 font=Times-Roman size=12.700000 ccolor=0>\n"
      "\n</TEXTITEM>\n";
  EXPECT_EQ(WrittenText([&](FILE* f) { none.Write(f); }), emptyElement);
  EXPECT_EQ(WrittenText([&](FILE* f) { none.WriteTemplate(f); }), emptyElement);
  EXPECT_EQ(WrittenText([&](FILE* f) { none.WritePostScript(f); }), "");
  // A length shorter than the string keeps that many characters.
  TextItem cut(10, 20, 0, 0, 0, 0, "abcdef", 3, 12.0f, "Times-Roman", -1, -1, 1.0f);
  EXPECT_EQ(*cut.text, "abc");
}

TEST_F(TextItemTest, FarOffLinesAreNotWrappedOntoThePage) {
  TextItem right(65536 + 20, 50, 0, 0, 0, 0, "H", 1, 20.0f, "Times-Roman", -1, -1, 1.0f);
  TextItem below(20, 65536 + 50, 0, 0, 0, 0, "H", 1, 20.0f, "Times-Roman", -1, -1, 1.0f);
  TextItem huge(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, "H\nH", 3, 20.0f, "Times-Roman",
                -1, -1, 1.0f);
  for (TextItem* item : {&right, &below, &huge}) {
    item->Draw(1.0f, 0, 0);
    item->Draw(2.0f, INT_MIN, INT_MIN);
    item->Draw(0.01f, 0, 0);
    item->DrawShape(INT_MAX, INT_MAX, 3.0f);
  }
  EXPECT_TRUE(Ink().Empty());
}

// The sentence repeated to `length` characters, a line feed ending every
// `line` characters when line is not 0.
const std::string kSentence = "Pack my box with five dozen liquor jugs. ";
std::string Repeated(size_t length, size_t line = 0) {
  std::string text;
  text.reserve(length);
  while (text.size() < length) {
    const size_t column = line ? text.size() % (line + 1) : 0;
    if (line && column == line) text += '\n';
    else text += kSentence[(line ? column : text.size()) % kSentence.size()];
  }
  return text;
}

// The first characters of every line: more than the target's width.
std::string VisibleStart(const std::string& text) {
  std::string start;
  for (size_t begin = 0; begin <= text.size();) {
    size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (begin) start += '\n';
    start += text.substr(begin, std::min<size_t>(end - begin, 200));
    begin = end + 1;
  }
  return start;
}

TEST_F(TextItemTest, LinesLongerThanARequestDrawAsTheirVisibleStart) {
  struct Case {
    const char* what;
    size_t length, line;
  } const cases[] = {{"one line of 1 Mi characters", size_t{1} << 20, 0},
                     {"16 MiB in four lines", size_t{16} << 20, size_t{4} << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Repeated(c.length, c.line);
    TextItem item(5, 30, 0, 0, 0, 0, text.c_str(), static_cast<int>(text.size()), 20.0f,
                  "Times-Roman", -1, -1, 1.0f);
    target.Clear();
    item.Draw(1.0f, 0, 0);
    target.Sync();
    EXPECT_EQ(XErrorCount(), 0);
    const auto window = target.AllPixels(target.window);
    const auto pixmap = target.AllPixels(target.pixmap);

    const std::string start = VisibleStart(text);
    TextItem visible(5, 30, 0, 0, 0, 0, start.c_str(), static_cast<int>(start.size()), 20.0f,
                     "Times-Roman", -1, -1, 1.0f);
    target.Clear();
    visible.Draw(1.0f, 0, 0);
    EXPECT_FALSE(Ink().Empty());
    EXPECT_TRUE(window == target.AllPixels(target.window));
    EXPECT_TRUE(pixmap == target.AllPixels(target.pixmap));
  }
}

TEST_F(TextItemTest, PiecesOfALineDrawWhereTheOneBeforeEnded) {
  XFontStruct* font = Times(20.0f);
  ASSERT_NE(font, nullptr);
  const std::string text = Repeated(4000);  // wider than the coordinate range
  SetDrawColour(PixelTable[0]);
  SetDrawFunction(GXcopy);
  SetDrawFont(font->fid);
  // From the left of the range the visible part lies in a later piece.
  for (long long x : {5LL, -30000LL}) {
    target.Clear();
    DrawTextPieces(font->fid, x, 40, text.data(), text.size(), text.size());
    target.Sync();
    const auto whole = target.AllPixels(target.pixmap);
    for (size_t piece : {1, 7, 254, 255, 1000}) {
      SCOPED_TRACE("x " + std::to_string(x) + ", pieces of " + std::to_string(piece));
      target.Clear();
      DrawTextPieces(font->fid, x, 40, text.data(), text.size(), piece);
      target.Sync();
      EXPECT_FALSE(Ink().Empty());
      EXPECT_TRUE(whole == target.AllPixels(target.pixmap));
    }
  }
}

TEST_F(TextItemTest, LongLinesMeasureAsTheSumOfTheirPieces) {
  XFontStruct* font = Times(20.0f);
  ASSERT_NE(font, nullptr);
  const long long sentence = XTextWidth(font, kSentence.data(), static_cast<int>(kSentence.size()));
  const size_t copies = (size_t{1} << 20) / kSentence.size();
  const std::string text = Repeated(copies * kSentence.size());
  TextItem item(5, 30, 0, 0, 0, 0, text.c_str(), static_cast<int>(text.size()), 20.0f,
                "Times-Roman", -1, -1, 1.0f);
  EXPECT_EQ(item.textWidth, static_cast<long long>(copies) * sentence);
  InkBounds ink;
  ASSERT_TRUE(item.DrawnInk(1.0f, &ink, nullptr));
  // The last glyph's own reach past its origin ends the ink.
  auto glyph = [](XFontStruct* f, char c) {
    int direction, ascent, descent;
    XCharStruct metrics{};
    XTextExtents(f, &c, 1, &direction, &ascent, &descent, &metrics);
    return metrics;
  };
  const XCharStruct last = glyph(font, kSentence.back());
  EXPECT_EQ(ink.x2, 5 + static_cast<long long>(copies) * sentence - last.width + last.rbearing);

  // A line wider than an int reaches: the width is held to the int range,
  // its ink is the exact sum.
  XFontStruct* big = Times(200.0f);
  ASSERT_NE(big, nullptr);
  const long long w = XTextWidth(big, "W", 1);
  ASSERT_GT(w, 0);
  const std::string wide(static_cast<size_t>(INT_MAX / w + 2), 'W');
  TextItem wideItem(0, 300, 0, 0, 0, 0, wide.c_str(), static_cast<int>(wide.size()), 200.0f,
                    "Times-Roman", -1, -1, 1.0f);
  EXPECT_EQ(wideItem.textWidth, INT_MAX);
  ASSERT_TRUE(wideItem.DrawnInk(1.0f, &ink, nullptr));
  EXPECT_EQ(ink.x2, static_cast<long long>(wide.size()) * w - w + glyph(big, 'W').rbearing);
}

TEST_F(TextItemTest, MadeWithoutTargetItIsMeasuredLater) {
  DrawPixmap = 0;
  SetDrawTarget(target.display, 0);
  TextItem item(20, 40, 0, 0, 0, 0, "Hi", 2, 20.0f, "Times-Roman", -1, -1, 1.0f);
  EXPECT_EQ(item.fontId, 0u);
  EXPECT_EQ(item.lineHeight, 0);
  EXPECT_EQ(item.textWidth, 0);
  EXPECT_EQ(item.textHeight, 0);
  target.Clear();  // the targets back
  item.Draw(1.0f, 0, 0);  // no font yet: nothing to draw with
  EXPECT_TRUE(Ink().Empty());
  item.ComputeMetrics();
  EXPECT_EQ(item.fontId, Times(20.0f)->fid);
  item.Draw(1.0f, 0, 0);
  EXPECT_EQ(Ink(), TextInk(Times(20.0f), 20, 40, "Hi"));
}

// Characters appended to a measured text are measured as the whole text
// would be, whichever line they join or start, at the plain size and at
// another scale; and so is a text whose start was measured without a target.
TEST_F(TextItemTest, AppendedCharactersMeasureAsTheWholeText) {
  const struct {
    const char* before;
    const char* added;
    float scale;
  } cases[] = {
      {"ab", "c", 1.0f},
      {"WWW\nab", "c", 1.0f},       // a wider line above stays the widest
      {"iii\nWW", "WWW", 1.0f},     // the last line grows past the others
      {"ab\nWWWW", "\n", 1.0f},     // a final line feed adds no line
      {"ab\n", "c", 1.0f},          // onto the empty line after a feed
      {"a", "\nWWWWWW\nb", 1.0f},   // new lines, one the widest
      {"W\nab", "cd\n\nWWWWWWWW", 1.0f},
      {"ab", "cW", 2.0f},            // measured at a zoom: measured whole
  };
  auto measures = [](const TextItem& item) {
    return std::vector<long>{static_cast<long>(static_cast<Font>(item.fontId)), item.textWidth,
                             item.textHeight, item.plainWidth, item.plainHeight,
                             item.plainLineHeight, item.lineHeight, item.ascent, item.descent};
  };
  for (const auto& c : cases) {
    const std::string before = c.before, after = before + c.added;
    TextItem grown(20, 40, 0, 0, 0, 0, c.before, static_cast<int>(before.size()), 14.0f,
                   "Times-Roman", -1, -1, c.scale);
    grown.text = after;
    grown.ComputeAppendedMetrics(before.size());
    TextItem whole(20, 40, 0, 0, 0, 0, after.c_str(), static_cast<int>(after.size()), 14.0f,
                   "Times-Roman", -1, -1, c.scale);
    EXPECT_EQ(measures(grown), measures(whole)) << c.before << " + " << c.added;
  }
  // Changed while nothing could be measured: what it was measured with is
  // no longer its start.
  TextItem stale(20, 40, 0, 0, 0, 0, "ab", 2, 14.0f, "Times-Roman", -1, -1, 1.0f);
  DrawPixmap = 0;
  SetDrawTarget(target.display, 0);
  stale.text = "ab\nWWWWWW\nc";
  stale.ComputeMetrics();
  target.Clear();  // the targets back
  stale.text = "ab\nWWWWWW\ncd";
  stale.ComputeAppendedMetrics(std::strlen("ab\nWWWWWW\nc"));
  TextItem whole(20, 40, 0, 0, 0, 0, "ab\nWWWWWW\ncd", 13, 14.0f, "Times-Roman", -1, -1, 1.0f);
  EXPECT_EQ(measures(stale), measures(whole));
}

TEST_F(TextItemTest, DrawShapeKeepsTheGCsColour) {
  TextItem item(30, 40, 4, 6, 0, 0, "Hi", 2, 20.0f, "Times-Roman", -1, -1, 1.0f);
  SetDrawColour(PixelTable[1]);
  SetDrawFunction(GXcopy);
  item.DrawShape(7, 8, 1.0f);
  EXPECT_EQ(Ink(), TextInk(Times(20.0f), 41, 54, "Hi"));
  EXPECT_GT(target.CountAll(target.pixmap, PixelTable[1]), 0);
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[0]), 0);
  target.Clear();
  SetDrawColour(PixelTable[1]);
  item.DrawShape(7, 8, 2.0f);  // the item's own font at scaled places
  EXPECT_EQ(Ink(), TextInk(Times(20.0f), 68 + 7, 92 + 8, "Hi"));
}

TEST_F(TextItemTest, ElementEscapesOpeningBrackets) {
  TextItem item(10, 20, 3, -4, 2, 5, "a<b\nc", 5, 12.5f, "Helvetica", -1, -1, 1.0f);
  const char* element =
      "<TEXTITEM x=10 y=20 offx=3 offy=-4 line=2 font=Helvetica size=12.500000 ccolor=5>\n"
      "a\\<b\nc\n</TEXTITEM>\n";
  EXPECT_EQ(WrittenText([&](FILE* f) { item.Write(f); }), element);
  EXPECT_EQ(WrittenText([&](FILE* f) { item.WriteTemplate(f); }), element);
}

TEST_F(TextItemTest, PostScriptEscapesAndMovesToEachLine) {
  PaperHeight = 842;
  TextItem item(100, 200, 5, 10, 0, 3, "(a\\b)\xE9\xE8\n\xC4x\xFF\nz", 13, 12.7f, "Times-Roman", -1,
                -1, 1.0f);
  int lh = item.lineHeight;
  std::string expected =
      "/Times-Roman /QPLTimes-Roman QPLvec ReEncode\n"
      "/QPLTimes-Roman findfont 12 scalefont setfont newpath c3 105 632 moveto "
      "(\\(a\\\\b\\)\\330\\331) show 105 " +
      std::to_string(632 - lh) + " moveto (\\321x\xFF) show 105 " + std::to_string(632 - 2 * lh) +
      " moveto (z) show stroke\n";
  EXPECT_EQ(WrittenText([&](FILE* f) { item.WritePostScript(f); }), expected);

  // Every accented letter that the prologue's vector or the standard
  // encoding places.
  const char letters[] = "\xC4\xD6\xDC\xE0\xE2\xE4\xE7\xE8\xE9\xEA\xF1\xF4\xF6\xFC\xDF\xD8\xF8\xE5";
  TextItem accents(0, 0, 0, 0, 0, 0, letters, 18, 10.0f, "Courier", -1, -1, 1.0f);
  PaperHeight = 792;
  EXPECT_EQ(WrittenText([&](FILE* f) { accents.WritePostScript(f); }),
            "/Courier /QPLCourier QPLvec ReEncode\n"
            "/QPLCourier findfont 10 scalefont setfont newpath c0 0 792 moveto "
            "(\\321\\322\\323\\324\\325\\326\\327\\331\\330\\332\\333\\334\\335\\336\\373\\351\\371"
            "\xE5) show stroke\n");

  // Page values at the ends of the int range print as they add up.
  TextItem far(INT_MAX, INT_MIN, INT_MAX, INT_MAX, 0, 0, "a", 1, 10.0f, "Courier", -1, -1, 1.0f);
  EXPECT_EQ(WrittenText([&](FILE* f) { far.WritePostScript(f); }),
            "/Courier /QPLCourier QPLvec ReEncode\n"
            "/QPLCourier findfont 10 scalefont setfont newpath c0 4294967294 793 moveto (a) show "
            "stroke\n");
}

// The font name is the presenter's: it is printed as one PostScript name,
// whatever it holds, and no longer than interpreters must accept with the
// prefix of its re-encoded copy; plain names print as they are.
TEST_F(TextItemTest, PostScriptFontNameIsOneNameOfBoundedLength) {
  const std::string longName(300, 'A');
  struct Case {
    std::string font, written;
  } const cases[] = {
      {"Times-Roman", "Times-Roman"},
      {"Helvetica-BoldOblique", "Helvetica-BoldOblique"},
      {"Times Roman", "Times_Roman"},
      {"a(b)c<d>e[f]g{h}i/j%k", "a_b_c_d_e_f_g_h_i_j_k"},
      {"x\ny\tz\r\x7f\xe9\x80!", "x_y_z____!"},
      {"", ""},
      {longName, std::string(120, 'A')},
  };
  PaperHeight = 842;
  for (const Case& c : cases) {
    TextItem item(0, 0, 0, 0, 0, 0, "a", 1, 10.0f, c.font.c_str(), -1, -1, 1.0f);
    EXPECT_EQ(WrittenText([&](FILE* f) { item.WritePostScript(f); }),
              "/" + c.written + " /QPL" + c.written + " QPLvec ReEncode\n/QPL" + c.written +
                  " findfont 10 scalefont setfont newpath c0 0 842 moveto (a) show stroke\n")
        << c.font;
  }
}

TEST_F(TextItemTest, CreationRecordByteForByte) {
  TextItem item(640, 512, 128, 256, 3, 6, "not carried", 11, 14.5f, "Courier", 21, 20, 1.0f);
  int length = 0;
  std::unique_ptr<MessageRecord> record(item.Encode(4, &length));
  EXPECT_EQ(length, 140);
  std::vector<unsigned char> expected = RecordWords(140, {{12, 3},
                                                          {20, 21},
                                                          {24, 13},
                                                          {32, 4},
                                                          {36, 0x3F000000},  // 0.5
                                                          {40, 0x3F000000},  // 0.5
                                                          {44, 0x3DCCCCCD},  // 0.1
                                                          {48, 0x3E800000},  // 0.25
                                                          {52, 20},
                                                          {56, 3},
                                                          {60, 6},
                                                          {132, 0x41680000}});  // 14.5
  std::memcpy(&expected[64], "Courier", 7);
  EXPECT_EQ(record->bytes, expected);

  // A font name longer than its field is cut to 63 characters.
  std::string longName(100, 'F');
  TextItem named(0, 0, 0, 0, 0, 0, "x", 1, 10.0f, longName.c_str(), 1, 1, 1.0f);
  record.reset(named.Encode(0, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&record->bytes[64])), std::string(63, 'F'));
  EXPECT_EQ(record->bytes[127], 0);
  EXPECT_EQ(record->bytes[132], 0x41);  // the size still in its place
}

TEST_F(TextItemTest, CloneIsMadeAtThePlainSize) {
  TextItem item(10, 20, 3, 4, 2, 5, "Hi\nthere", 8, 10.0f, "Times-Roman", 9, 8, 2.0f);
  item.position = 5;
  item.selection = 1;
  item.visible = 0;
  std::unique_ptr<TextItem> copy(item.Clone());
  EXPECT_EQ(copy->GetType(), 110);
  EXPECT_EQ(copy->x, 10);
  EXPECT_EQ(copy->y, 20);
  EXPECT_EQ(copy->offx, 3);
  EXPECT_EQ(copy->offy, 4);
  EXPECT_EQ(copy->line, 2);
  EXPECT_EQ(copy->fcolor, 5);
  EXPECT_EQ(*copy->text, "Hi\nthere");
  EXPECT_EQ(copy->length, 8);
  EXPECT_EQ(copy->size, 10.0f);
  EXPECT_EQ(copy->font, "Times-Roman");
  EXPECT_EQ(copy->number, 9);
  EXPECT_EQ(copy->textNumber, 8);
  EXPECT_EQ(copy->scale, 1.0f);
  EXPECT_EQ(copy->fontId, Times(10.0f)->fid);
  EXPECT_NE(copy->fontId, item.fontId);
  EXPECT_EQ(copy->position, 0);
  EXPECT_EQ(copy->selection, 0);
  EXPECT_EQ(copy->visible, 1);
  EXPECT_EQ(copy->next, nullptr);
  TextItem none(1, 2, 0, 0, 0, 0, nullptr, 0, 10.0f, "Times-Roman", 3, 3, 1.0f);
  std::unique_ptr<TextItem> noneCopy(none.Clone());
  EXPECT_FALSE(noneCopy->text.has_value());
}

TEST_F(TextItemTest, SwapStateExchangesOffsetsColourSizeFontAndText) {
  TextItem item(10, 20, 1, 2, 0, 3, "old", 3, 20.0f, "Times-Roman", -1, -1, 2.0f);
  StateRecord state;
  state.x = 7;
  state.y = 8;
  state.fcolor = 9;
  state.size = 4.0f;
  state.font = "Courier";
  state.text = "brand new";
  std::unique_ptr<StateRecord> old(item.SwapState(&state));
  EXPECT_EQ(old->x, 1);
  EXPECT_EQ(old->y, 2);
  EXPECT_EQ(old->fcolor, 3);
  EXPECT_EQ(old->size, 20.0f);
  EXPECT_EQ(old->font, "Times-Roman");
  EXPECT_EQ(old->text, "old");
  EXPECT_EQ(item.offx, 7);
  EXPECT_EQ(item.offy, 8);
  EXPECT_EQ(item.fcolor, 9);
  EXPECT_EQ(item.size, 10.0f);  // raised to 10
  EXPECT_EQ(item.font, "Courier");
  EXPECT_EQ(*item.text, "brand new");
  EXPECT_EQ(item.length, 9);
  // Reloaded at the plain size, not times the scale.
  Font courier = LoadFont(target.display, "Courier", 10.0f);
  EXPECT_EQ(item.fontId, courier);
  XFontStruct* info = CachedFontInfo(courier);
  EXPECT_EQ(item.textWidth, XTextWidth(info, "brand new", 9));
  EXPECT_EQ(item.lineHeight, info->max_bounds.ascent + info->max_bounds.descent);

  // Back again: the old values return.
  std::unique_ptr<StateRecord> back(item.SwapState(old.get()));
  EXPECT_EQ(*item.text, "old");
  EXPECT_EQ(item.size, 20.0f);
  EXPECT_EQ(back->size, 10.0f);

  // No record: nothing changes. An item without text keeps none when the
  // record brings an empty one.
  std::unique_ptr<StateRecord> same(item.SwapState(nullptr));
  EXPECT_EQ(same->text, "old");
  EXPECT_EQ(item.offx, 1);
  TextItem none(0, 0, 0, 0, 0, 0, nullptr, 0, 12.0f, "Times-Roman", -1, -1, 1.0f);
  StateRecord empty;
  empty.size = 12.0f;
  empty.font = "Times-Roman";
  std::unique_ptr<StateRecord> unchanged(none.SwapState(&empty));
  EXPECT_FALSE(none.text.has_value());
}

TEST_F(TextItemTest, ScaledRectUsesTheMeasuredSize) {
  TextItem item(10, 20, 0, 0, 0, 0, "Hello", 5, 20.0f, "Times-Roman", -1, -1, 1.0f);
  int sx, sy, sw, sh;
  item.GetScaledRect(1.5f, &sx, &sy, &sw, &sh);
  EXPECT_EQ(sx, 15);
  EXPECT_EQ(sy, 30);
  EXPECT_EQ(sw, static_cast<int>(item.textWidth * 1.5f));
  EXPECT_EQ(sh, static_cast<int>(item.textHeight * 1.5f));
  // The shared box still works on the empty base box.
  int x1, y1, x2, y2;
  item.GetBBox(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 5);
  EXPECT_EQ(y1, 15);
  EXPECT_EQ(x2, 15);
  EXPECT_EQ(y2, 25);
  item.Move(5, -5);
  EXPECT_EQ(item.x, 15);
  EXPECT_EQ(item.y, 15);
  EXPECT_EQ(item.offx, 0);
}

}  // namespace
