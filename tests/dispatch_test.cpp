// What the dispatcher decodes from each kind of data unit, watched through
// recording handlers; and that unusable units never reach a handler nor
// read past their length (run under the sanitizers).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/MessageRecord.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/TavoPointer.h"
#include "receiver/DeletedList.h"
#include "receiver/Dispatch.h"
#include "receiver/DispatchHandlers.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"
#include "receiver/UnitValues.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TestShapes.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// A function-local static, so the handler lambdas, which capture nothing, can all record into one
// list. Send clears it before each dispatch.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// This is the end of the recursion. Each argument is written after a space, so Log("GoToPage", 4)
// records "GoToPage 4".
void Put(std::ostringstream&) {}
template <class First, class... Rest>
void Put(std::ostringstream& out, First first, Rest... rest) {
  out << ' ' << first;
  Put(out, rest...);
}
template <class... Args>
void Log(const char* name, Args... args) {
  std::ostringstream out;
  out << name;
  Put(out, args...);
  Calls().push_back(out.str());
}
// Quoting keeps an empty name visible as "" and keeps a name containing spaces apart from the
// numbers around it.
std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// Every entry records its call: the document argument is left out, strings
// are quoted, the arrays are spelled out.
DispatchHandlers RecordingHandlers() {
  DispatchHandlers h{};
  h.LoadDocument = [](const char* name) { Log("LoadDocument", Quoted(name)); };
  h.InsertDocumentPages = [](const char* name, int n) {
    Log("InsertDocumentPages", Quoted(name), n);
  };
  h.StartApplication = [](const char* name, int n) { Log("StartApplication", Quoted(name), n); };
  // unused is logged too, so the call string pins every argument's position. In the line case,
  // style 2 (at 56), width 1000 (at 60) and arrow 3 (at 64) land in the positions c w s a.
  h.CreateLine = [](TavoPageList*, int p, int n, int x1, int y1, int x2, int y2, int unused,
                    int c, int w, int s, int a) {
    Log("CreateLine", p, n, x1, y1, x2, y2, unused, c, w, s, a);
  };
  h.CreateFilledRect = [](TavoPageList*, int p, int n, int x1, int y1, int x2, int y2, int c) {
    Log("CreateFilledRect", p, n, x1, y1, x2, y2, c);
  };
  h.CreateOutLineRect = [](TavoPageList*, int p, int n, int x1, int y1, int x2, int y2, int c,
                           int w, int s) { Log("CreateOutLineRect", p, n, x1, y1, x2, y2, c, w, s); };
  h.CreateFilledCirc = [](TavoPageList*, int p, int n, int x1, int y1, int x2, int y2, int c) {
    Log("CreateFilledCirc", p, n, x1, y1, x2, y2, c);
  };
  h.CreateOutLineCirc = [](TavoPageList*, int p, int n, int x1, int y1, int x2, int y2, int c,
                           int w, int s) { Log("CreateOutLineCirc", p, n, x1, y1, x2, y2, c, w, s); };
  h.CreateFreeHand = [](TavoPageList*, int p, int n, int c, int w, int first, int last) {
    Log("CreateFreeHand", p, n, c, w, first, last);
  };
  h.CreateFilledPoly = [](TavoPageList*, int p, int n, int c, int w, int first, int last) {
    Log("CreateFilledPoly", p, n, c, w, first, last);
  };
  h.CreatePolyLines = [](TavoPageList*, int p, int n, int c, int w, int s, int first, int last) {
    Log("CreatePolyLines", p, n, c, w, s, first, last);
  };
  // members are written as a bracketed list, so three members give [3,99,4] and a count of 0 gives
  // [].
  h.CreateGroup = [](TavoPageList*, int p, int n, const int* members, int count) {
    std::ostringstream list;
    for (int i = 0; i < count; ++i) list << (i ? "," : "") << members[i];
    Log("CreateGroup", p, n, count, "[" + list.str() + "]");
  };
  h.CreateImage = [](const char* name, int p, int n, int x1, int y1, int x2, int y2) {
    Log("CreateImage", Quoted(name), p, n, x1, y1, x2, y2);
  };
  h.CreateText = [](TavoPageList*, int p, int n, int text, int x, int y, int ox, int oy, int line,
                    const char* font, float size, int c) {
    Log("CreateText", p, n, text, x, y, ox, oy, line, Quoted(font), size, c);
  };
  h.CreateFormel = [](TavoPageList*, int p, int n, int x, int y, const char* formula,
                      const char* font, float size, int c) {
    Log("CreateFormel", p, n, x, y, Quoted(formula), Quoted(font), size, c);
  };
  h.GoToPage = [](TavoPageList*, int n) { Log("GoToPage", n); };
  h.SetPageBackground = [](TavoPageList*, int n, int c) { Log("SetPageBackground", n, c); };
  h.ShowOverlay = [](TavoPageList*, int p, int n, int show) { Log("ShowOverlay", p, n, show); };
  h.RaiseObject = [](TavoPageList*, int p, int n) { Log("RaiseObject", p, n); };
  h.LowerObject = [](TavoPageList*, int p, int n) { Log("LowerObject", p, n); };
  h.MoveObject = [](TavoPageList*, int p, int n, int dx, int dy) {
    Log("MoveObject", p, n, dx, dy);
  };
  h.SetObjectLineWidth = [](TavoPageList*, int p, int n, int v) {
    Log("SetObjectLineWidth", p, n, v);
  };
  h.SetObjectLineStyle = [](TavoPageList*, int p, int n, int v) {
    Log("SetObjectLineStyle", p, n, v);
  };
  h.SetObjectArrowStyle = [](TavoPageList*, int p, int n, int v) {
    Log("SetObjectArrowStyle", p, n, v);
  };
  h.SetObjectFontSize = [](TavoPageList*, int p, int n, float v) {
    Log("SetObjectFontSize", p, n, v);
  };
  h.SetObjectFont = [](TavoPageList*, int p, int n, const char* font) {
    Log("SetObjectFont", p, n, Quoted(font));
  };
  h.SetObjectColour = [](TavoPageList*, int p, int n, int v) { Log("SetObjectColour", p, n, v); };
  h.PutTextChar = [](TavoPageList*, int p, int n, signed char c, int position) {
    // The cast prints the character as a number, so byte 0xE9 logs as -23.
    Log("PutTextChar", p, n, static_cast<int>(c), position);
  };
  h.ReplaceTextTail = [](TavoPageList*, int p, int item, const char* tail, int position) {
    Log("ReplaceTextTail", p, item, Quoted(tail), position);
  };
  h.AppendPoints = [](TavoPageList*, int p, int n, const float* floats, int length, int w36,
                      int w40) {
    std::ostringstream list;
    // One x,y pair is printed for every full 8 bytes of length: length 20 or 23 prints 2 pairs (4
    // floats), and the 4 left over are ignored.
    for (int i = 0; i < 2 * (length / 8); ++i) list << (i ? "," : "") << floats[i];
    Log("AppendPoints", p, n, "[" + list.str() + "]", length, w36, w40);
  };
  h.DissolveGroup = [](TavoPageList*, int p, int n) { Log("DissolveGroup", p, n); };
  h.TruncateText = [](TavoPageList*, int p, int n, int v) { Log("TruncateText", p, n, v); };
  h.DuplicateObject = [](TavoPageList*, int p, int n, int copy, int dx, int dy) {
    Log("DuplicateObject", p, n, copy, dx, dy);
  };
  h.DeleteObject = [](TavoPageList*, int p, int n) { Log("DeleteObject", p, n); };
  h.RemoveApplication = [](int n) { Log("RemoveApplication", n); };
  return h;
}

// A zeroed unit with its header: kind, number, code, page.
MessageRecord Unit(size_t length, int kind, int number, int code, int page) {
  MessageRecord r(length);
  r.PutWord(MSG_KIND, kind);
  r.PutWord(MSG_NUMBER, number);
  r.PutWord(MSG_CODE, code);
  r.PutWord(MSG_PAGE, page);
  return r;
}

// Replaces the global handler table and document with recording ones. It puts both back in
// TearDown so that other tests see the real ones.
class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheDispatchHandlers;
    TheDispatchHandlers = RecordingHandlers();
    saved_document_ = TheDocument;
    // A fresh document per test. It starts with one page: four new page numbers bring it to 5.
    TheDocument = new TavoPageList;
    Calls().clear();
  }
  void TearDown() override {
    TheDispatchHandlers = saved_;
    delete TheDocument;
    TheDocument = saved_document_;
  }

  // Dispatches the first `length` bytes from a block of exactly that size,
  // so that the sanitizers see any read past it.
  std::vector<std::string> Send(const MessageRecord& r, size_t length) {
    Calls().clear();
    // A zero length still gets a real pointer (one byte allocated), but none of that byte is
    // offered as readable.
    std::unique_ptr<unsigned char[]> block(new unsigned char[length ? length : 1]);
    // Only the first length bytes are copied. Callers pass a length no greater than the record's
    // own.
    std::copy(r.bytes.begin(), r.bytes.begin() + static_cast<long>(length), block.get());
    DispatchMessage(block.get(), length);
    return Calls();
  }
  std::vector<std::string> Send(const MessageRecord& r) { return Send(r, r.length()); }

  DispatchHandlers saved_{};
  TavoPageList* saved_document_ = nullptr;
};

using Calls_ = std::vector<std::string>;

// Pixels are fraction times extent, cut toward zero and clamped to the 16-bit range. For example
// 0.0999 × 1280 = 127.87 gives 127, -0.0001 × 1280 gives 0, and 30 × 1280 = 38400 gives 32767. NaN
// and both infinities give 0.
TEST(UnitValues, FractionsBecomeTruncatedPixels) {
  struct Case {
    float fraction;
    float extent;
    int pixels;
  } cases[] = {
      {1.0f, 1280.0f, 1280},
      {1.0f, 1024.0f, 1024},
      {0.5f, 1280.0f, 640},
      {0.5f, 1024.0f, 512},
      {0.0999f, 1280.0f, 127},
      {-0.0001f, 1280.0f, 0},
      {-0.5f, 1024.0f, -512},
      {std::numeric_limits<float>::quiet_NaN(), 1280.0f, 0},
      {std::numeric_limits<float>::infinity(), 1280.0f, 0},
      {-std::numeric_limits<float>::infinity(), 1024.0f, 0},
      {1e30f, 1280.0f, 32767},
      {-1e30f, 1024.0f, -32768},
      {30.0f, 1280.0f, 32767},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FractionToPixels(c.fraction, c.extent), c.pixels) << c.fraction << " " << c.extent;
}

// Colours are valid from 0 to 23 and fall back to 0; backgrounds fall back to 7; line styles are
// valid from 0 to 5. Widths are floored at 0 and capped at kMaxLineWidth, which the line case
// below expects to be 1000.
TEST(UnitValues, TableIndicesAndWidthsStayInRange) {
  EXPECT_EQ(SafeColour(23), 23);
  EXPECT_EQ(SafeColour(24), 0);
  EXPECT_EQ(SafeColour(-1), 0);
  EXPECT_EQ(SafeBackground(4), 4);
  EXPECT_EQ(SafeBackground(24), 7);
  EXPECT_EQ(SafeBackground(-1), 7);
  EXPECT_EQ(SafeLineStyle(5), 5);
  EXPECT_EQ(SafeLineStyle(6), 0);
  EXPECT_EQ(SafeLineStyle(-1), 0);
  EXPECT_EQ(SafeLineWidth(-3), 0);
  EXPECT_EQ(SafeLineWidth(40), 40);
  EXPECT_EQ(SafeLineWidth(1000000000), kMaxLineWidth);
}

TEST(RecordView, ReadsStopAtTheBlocksEnd) {
  // The first four bytes read as the big-endian word 7, and byte 6 is the NUL that ends "ab".
  const unsigned char block[] = {0, 0, 0, 7, 'a', 'b', 0, 'c', 'd'};
  RecordView r(block, sizeof block);
  EXPECT_EQ(r.Word(0), 7);
  EXPECT_EQ(r.Word(6), 0);  // three bytes left: outside
  // An offset near SIZE_MAX must not wrap around when its 4 bytes are added and so look inside the
  // block.
  EXPECT_EQ(r.Word(SIZE_MAX - 1), 0);
  EXPECT_EQ(r.Byte(8), 'd');
  EXPECT_EQ(r.Byte(9), 0);
  EXPECT_STREQ(r.String(4, 3), "ab");
  EXPECT_EQ(r.String(4, 2), nullptr);  // no NUL inside the field
  EXPECT_EQ(r.String(7, 10), nullptr);  // no NUL before the block ends
  EXPECT_EQ(r.String(9, 10), nullptr);
  // A null block reaches nothing, whatever length it claims.
  EXPECT_FALSE(RecordView(nullptr, 100).Reaches(1));
}

// One case per decoded change: the unit as the sender builds it, and the
// call it must give.
struct DecodeCase {
  const char* what;
  MessageRecord unit;
  std::string call;  // "" when nothing may be called
};

// An object unit numbered 5 on page 1, with its two corners at 36 to 48 as fractions of the page.
MessageRecord Corners(int length, int code, float x1, float y1, float x2, float y2) {
  MessageRecord r = Unit(length, KIND_OBJECT, 5, code, 1);
  r.PutFloat(36, x1);
  r.PutFloat(40, y1);
  r.PutFloat(44, x2);
  r.PutFloat(48, y2);
  return r;
}

std::vector<DecodeCase> CreationCases() {
  std::vector<DecodeCase> cases;
  {
    // 0.5 gives 640 across and 512 down, 0.0999 × 1280 gives 127, and 1.0 × 1024 gives 1024.
    MessageRecord r = Corners(68, 2, 0.5f, 0.5f, 0.0999f, 1.0f);
    r.PutWord(52, 4);
    cases.push_back({"filled rect: corners as sent, fractions truncated", r,
                     "CreateFilledRect 1 5 640 512 127 1024 4"});
  }
  {
    // The logged order is colour, width, style, so "2 7 3" means width 7 from byte 60 and style 3
    // from byte 56.
    MessageRecord r = Corners(64, 3, -0.0001f, 0.25f, 1.0f, 0.0f);
    r.PutWord(52, 2);
    r.PutWord(56, 3);
    r.PutWord(60, 7);
    cases.push_back({"outline rect: style at 56, width at 60", r,
                     "CreateOutLineRect 1 5 0 256 1280 0 2 7 3"});
  }
  {
    // 0.1 × 1024 = 102.4 and 0.2 × 1024 = 204.8 are cut to 102 and 204.
    MessageRecord r = Corners(68, 4, 0.1f, 0.1f, 0.2f, 0.2f);
    r.PutWord(52, 24);
    cases.push_back({"filled circ: colour 24 becomes 0", r, "CreateFilledCirc 1 5 128 102 256 204 0"});
  }
  {
    MessageRecord r = Corners(64, 5, 0.1f, 0.1f, 0.2f, 0.2f);
    r.PutWord(52, -1);
    r.PutWord(56, 6);
    r.PutWord(60, -4);
    cases.push_back({"outline circ: colour -1, style 6, width -4 made safe", r,
                     "CreateOutLineCirc 1 5 128 102 256 204 0 0 0"});
  }
  {
    // These quotients are exact in binary (for example 100/1280 = 5/64), so the pixels come back
    // unrounded. The width 1000000000 is capped to 1000.
    MessageRecord r = Corners(68, 1, 100 / 1280.0f, 50 / 1024.0f, 20 / 1280.0f, 10 / 1024.0f);
    r.PutWord(52, 1);
    r.PutWord(56, 2);
    r.PutWord(60, 1000000000);
    r.PutWord(64, 3);
    cases.push_back({"line: end point left of and above the start stays so", r,
                     "CreateLine 1 5 100 50 20 10 0 1 1000 2 3"});
  }
  {
    // Colour is at 36, width at 44, and the first and last point indices are at 48 and 52.
    MessageRecord r = Unit(56, KIND_OBJECT, 9, 9, 2);
    r.PutWord(36, 3);
    r.PutWord(44, 2);
    r.PutWord(48, 4);
    r.PutWord(52, 8);
    cases.push_back({"freehand", r, "CreateFreeHand 2 9 3 2 4 8"});
  }
  {
    MessageRecord r = Unit(60, KIND_OBJECT, 9, 18, 2);
    r.PutWord(36, 3);
    r.PutWord(44, 2);
    r.PutWord(48, 4);
    r.PutWord(52, 8);
    cases.push_back({"filled poly", r, "CreateFilledPoly 2 9 3 2 4 8"});
  }
  {
    MessageRecord r = Unit(60, KIND_OBJECT, 9, 20, 2);
    r.PutWord(36, 3);
    r.PutWord(40, 5);
    r.PutWord(44, 2);
    r.PutWord(48, 4);
    r.PutWord(52, 8);
    cases.push_back({"polylines: style at 40", r, "CreatePolyLines 2 9 3 2 5 4 8"});
  }
  {
    // The count 3 is at 44, and the members are read at 52, 60 and 68.
    MessageRecord r = Unit(4048, KIND_OBJECT, 20, 10, 0);
    r.PutWord(44, 3);
    r.PutWord(52, 3);
    r.PutWord(60, 99);
    r.PutWord(68, 4);
    cases.push_back({"group: members at 52 + 8i", r, "CreateGroup 0 20 3 [3,99,4]"});
  }
  {
    MessageRecord r = Unit(4048, KIND_OBJECT, 20, 10, 0);
    cases.push_back({"group of count 0", r, "CreateGroup 0 20 0 []"});
  }
  {
    MessageRecord r = Corners(128, 11, 0.0f, 0.0f, 0.5f, 0.5f);
    r.PutString(56, 64, "photo.gif");
    cases.push_back({"image: name at 56", r, "CreateImage \"photo.gif\" 1 5 0 0 640 512"});
  }
  {
    // Text index at 52, line at 56, colour at 60. Colour 30 is out of range and becomes 0.
    MessageRecord r = Corners(140, 13, 0.5f, 0.5f, 0.25f, 0.25f);
    r.PutWord(52, 4);
    r.PutWord(56, 2);
    r.PutWord(60, 30);
    r.PutString(64, 64, "Times-Roman");
    r.PutFloat(132, 12.5f);
    cases.push_back({"text item", r, "CreateText 1 5 4 640 512 320 256 2 \"Times-Roman\" 12.5 0"});
  }
  {
    // Position at 36 and 40, a source field of 4000 bytes at 44, colour at 4044, font at 4048,
    // size at 4116.
    MessageRecord r = Unit(4124, KIND_OBJECT, 5, 98, 1);
    r.PutFloat(36, 0.5f);
    r.PutFloat(40, 0.5f);
    r.PutString(44, 4000, "a^2");
    r.PutWord(4044, 4);
    r.PutString(4048, 64, "Symbol");
    r.PutFloat(4116, 20.5f);
    cases.push_back({"formula", r, "CreateFormel 1 5 640 512 \"a^2\" \"Symbol\" 20.5 4"});
  }
  cases.push_back({"code 6 (arrow) creates nothing", Unit(68, KIND_OBJECT, 5, 6, 1), ""});
  cases.push_back({"code 42 (pointer) creates nothing", Unit(44, KIND_OBJECT, 5, 42, 1), ""});
  return cases;
}

TEST_F(Dispatch, CreationUnitsDecodeTheirFields) {
  for (const DecodeCase& c : CreationCases())
    EXPECT_EQ(Send(c.unit), c.call.empty() ? Calls_{} : Calls_{c.call}) << c.what;
}

// Codes 6, 42 and 77 reach no handler. Code 2 with zeroed fields does, but it is counted the same
// way. Each case names a new page, so the count grows by one each time.
TEST_F(Dispatch, CreationUnitsMakeTheirPageEvenWhenNothingIsCreated) {
  struct Case {
    int code;
    int page;
  } cases[] = {{6, 7}, {42, 8}, {77, 9}, {2, 10}};
  for (const Case& c : cases) {
    int before = TheDocument->Count();
    Send(Unit(68, KIND_OBJECT, 1, c.code, c.page));
    ASSERT_EQ(TheDocument->Count(), before + 1) << c.code;
    EXPECT_EQ(TheDocument->Page(before)->number, c.page) << c.code;
  }
  // A page that exists is not made again, and the current page stays.
  Send(Unit(68, KIND_OBJECT, 1, 6, 7));
  EXPECT_EQ(TheDocument->Count(), 5);
  EXPECT_EQ(TheDocument->Current(), 0);
}

std::vector<DecodeCase> OtherCases() {
  std::vector<DecodeCase> cases;
  auto change = [](int code, int length) { return Unit(length, KIND_MODIFY, 5, code, 1); };
  {
    // The document name is at 24 in a field of 32 bytes. Only the kind word is set.
    MessageRecord r(56);
    r.PutWord(MSG_KIND, KIND_DOCUMENT);
    r.PutString(24, 32, "talk.wb");
    cases.push_back({"document", r, "LoadDocument \"talk.wb\""});
  }
  {
    MessageRecord r(68);
    r.PutWord(MSG_KIND, KIND_PAGES);
    r.PutWord(MSG_NUMBER, 3);
    r.PutString(24, 32, "more.wb");
    cases.push_back({"pages", r, "InsertDocumentPages \"more.wb\" 3"});
  }
  {
    MessageRecord r(88);
    r.PutWord(MSG_KIND, KIND_APPLICATION);
    r.PutWord(MSG_NUMBER, 2);
    r.PutString(24, 64, "clock");
    cases.push_back({"application", r, "StartApplication \"clock\" 2"});
  }
  // The page to go to comes from the number field (4), not from the page field (9).
  cases.push_back({"go to page: number field", Unit(36, KIND_PAGE_COMMAND, 4, 21, 9), "GoToPage 4"});
  {
    MessageRecord r = Unit(36, KIND_PAGE_COMMAND, 4, 22, 9);
    r.PutWord(MSG_EXTRA, 4);
    cases.push_back({"background from extra", r, "SetPageBackground 4 4"});
  }
  {
    MessageRecord r = Unit(36, KIND_PAGE_COMMAND, 4, 22, 9);
    r.PutWord(MSG_EXTRA, 24);
    cases.push_back({"background 24 becomes 7", r, "SetPageBackground 4 7"});
  }
  // The page field gives the page (1), the number field gives the overlay (2), and the code gives
  // show (1) or hide (0).
  cases.push_back({"show overlay: page field, overlay number", Unit(36, KIND_PAGE_COMMAND, 2, 23, 1),
                   "ShowOverlay 1 2 1"});
  cases.push_back({"hide overlay", Unit(36, KIND_PAGE_COMMAND, 2, 24, 1), "ShowOverlay 1 2 0"});
  cases.push_back({"page command 25", Unit(36, KIND_PAGE_COMMAND, 2, 25, 1), ""});
  cases.push_back({"raise", change(1, 36), "RaiseObject 1 5"});
  cases.push_back({"lower", change(2, 36), "LowerObject 1 5"});
  {
    // -0.5 × 1280 = -640 and 0.0999 × 1024 = 102.3, which is cut to 102.
    MessageRecord r = change(3, 44);
    r.PutFloat(36, -0.5f);
    r.PutFloat(40, 0.0999f);
    cases.push_back({"move", r, "MoveObject 1 5 -640 102"});
  }
  {
    MessageRecord r = change(5, 40);
    r.PutWord(36, -2);
    cases.push_back({"line width -2 becomes 0", r, "SetObjectLineWidth 1 5 0"});
  }
  {
    MessageRecord r = change(6, 40);
    r.PutWord(36, 6);
    cases.push_back({"line style 6 becomes 0", r, "SetObjectLineStyle 1 5 0"});
  }
  {
    MessageRecord r = change(7, 40);
    r.PutWord(36, 3);
    cases.push_back({"arrow style", r, "SetObjectArrowStyle 1 5 3"});
  }
  {
    MessageRecord r = change(8, 40);
    r.PutFloat(36, 14.5f);
    cases.push_back({"font size, unscaled", r, "SetObjectFontSize 1 5 14.5"});
  }
  {
    MessageRecord r = change(9, 100);
    r.PutString(36, 64, "Courier");
    cases.push_back({"font", r, "SetObjectFont 1 5 \"Courier\""});
  }
  // Codes 11 and 12 both set the colour.
  for (int code : {11, 12}) {
    MessageRecord r = change(code, 40);
    r.PutWord(36, 5);
    cases.push_back({"colour", r, "SetObjectColour 1 5 5"});
  }
  {
    MessageRecord r = change(11, 40);
    r.PutWord(36, 99);
    cases.push_back({"colour 99 becomes 0", r, "SetObjectColour 1 5 0"});
  }
  {
    MessageRecord r = change(13, 52);
    // As a signed char, 0xE9 is 233 − 256 = -23. The position is at 48.
    r.bytes[44] = 0xE9;  // a signed character
    r.PutWord(48, 3);
    cases.push_back({"character", r, "PutTextChar 1 5 -23 3"});
  }
  {
    // Position at 44, tail at 48 in a field of 12 bytes.
    MessageRecord r = change(14, 60);
    r.PutWord(40, 12);
    r.PutWord(44, 2);
    r.PutString(48, 12, "tail");
    cases.push_back({"text tail: the item from byte 40, not number", r,
                     "ReplaceTextTail 1 12 \"tail\" 2"});
  }
  {
    // The words at 36 and 40 are passed through unchanged. N = 20 at 44 covers two x,y pairs
    // starting at 48.
    MessageRecord r = change(17, 64);
    r.PutWord(36, 7);
    r.PutWord(40, 8);
    r.PutWord(44, 20);
    r.PutFloat(48, 1.5f);
    r.PutFloat(52, 2.5f);
    r.PutFloat(56, 3.5f);
    r.PutFloat(60, 4.5f);
    cases.push_back({"points: N = 20 gives 2 points", r,
                     "AppendPoints 1 5 [1.5,2.5,3.5,4.5] 20 7 8"});
  }
  cases.push_back({"dissolve group", change(18, 36), "DissolveGroup 1 5"});
  {
    MessageRecord r = change(23, 40);
    r.PutWord(36, 4);
    cases.push_back({"truncate text", r, "TruncateText 1 5 4"});
  }
  {
    // The offset fractions give 640 and 512 pixels. The number of the copy, 77, is at 44.
    MessageRecord r = change(99, 48);
    r.PutFloat(36, 0.5f);
    r.PutFloat(40, 0.5f);
    r.PutWord(44, 77);
    cases.push_back({"duplicate", r, "DuplicateObject 1 5 77 640 512"});
  }
  for (int code : {4, 15, 16, 10, 100}) cases.push_back({"ignored change", change(code, 60), ""});
  cases.push_back({"delete", Unit(36, KIND_REMOVE, 5, 1, 1), "DeleteObject 1 5"});
  cases.push_back({"remove application", Unit(36, KIND_REMOVE, 5, 2, 1), "RemoveApplication 5"});
  cases.push_back({"remove code 3", Unit(36, KIND_REMOVE, 5, 3, 1), ""});
  // Kinds the dispatcher does not handle, including 0 and negative ones, call nothing even in a
  // unit of 128 bytes.
  for (int kind : {11, 21, 22, 51, 0, -1, 4})
    cases.push_back({"ignored kind", Unit(128, kind, 5, 2, 1), ""});
  return cases;
}

TEST_F(Dispatch, OtherUnitsDecodeTheirFields) {
  for (const DecodeCase& c : OtherCases())
    EXPECT_EQ(Send(c.unit), c.call.empty() ? Calls_{} : Calls_{c.call}) << c.what;
}

// The end of the last field that each handled kind, code or sub-command
// reads, for a unit with empty strings and no members or points.
struct Minimum {
  int kind, code;
  size_t reads;
};
// An empty string needs only its NUL, so a name at 24 needs 25 bytes, an image name at 56 needs
// 57, and a font at 36 needs 37. A group needs 48 (count word only), and points need 48 (N word
// only).
const Minimum kMinimums[] = {
    {KIND_DOCUMENT, 0, 25},       {KIND_PAGES, 0, 25},          {KIND_APPLICATION, 0, 25},
    {KIND_OBJECT, 1, 68},         {KIND_OBJECT, 2, 56},         {KIND_OBJECT, 3, 64},
    {KIND_OBJECT, 4, 56},         {KIND_OBJECT, 5, 64},         {KIND_OBJECT, 9, 56},
    {KIND_OBJECT, 10, 48},        {KIND_OBJECT, 11, 57},        {KIND_OBJECT, 13, 136},
    {KIND_OBJECT, 18, 56},        {KIND_OBJECT, 20, 56},        {KIND_OBJECT, 98, 4120},
    {KIND_PAGE_COMMAND, 21, 28},  {KIND_PAGE_COMMAND, 22, 32},  {KIND_PAGE_COMMAND, 23, 36},
    {KIND_PAGE_COMMAND, 24, 36},  {KIND_MODIFY, 1, 36},         {KIND_MODIFY, 2, 36},
    {KIND_MODIFY, 3, 44},         {KIND_MODIFY, 5, 40},         {KIND_MODIFY, 6, 40},
    {KIND_MODIFY, 7, 40},         {KIND_MODIFY, 8, 40},         {KIND_MODIFY, 9, 37},
    {KIND_MODIFY, 11, 40},        {KIND_MODIFY, 12, 40},        {KIND_MODIFY, 13, 52},
    {KIND_MODIFY, 14, 49},        {KIND_MODIFY, 17, 48},        {KIND_MODIFY, 18, 36},
    {KIND_MODIFY, 23, 40},        {KIND_MODIFY, 99, 48},        {KIND_REMOVE, 1, 36},
    {KIND_REMOVE, 2, 28},
};

// A unit of exactly its minimum length gives one call. Every shorter cut, down to 0, gives none.
TEST_F(Dispatch, UnitsCutShortOfTheirFieldsAreDropped) {
  for (const Minimum& m : kMinimums) {
    MessageRecord r(m.reads);
    r.PutWord(MSG_KIND, m.kind);
    if (m.kind != KIND_DOCUMENT && m.kind != KIND_PAGES && m.kind != KIND_APPLICATION)
      r.PutWord(MSG_CODE, m.code);
    // The page word is written only when the unit reaches past it. 40 + code gives each creation
    // unit a page that is not there yet.
    if (m.reads > MSG_PAGE) r.PutWord(MSG_PAGE, 40 + m.code);
    EXPECT_EQ(Send(r).size(), 1u) << m.kind << "/" << m.code << " at " << m.reads;
    // Pages are counted after the full-length send, which may have made the page. The cuts must
    // not add one.
    int pages = TheDocument->Count();
    for (size_t length : {m.reads - 1, size_t{MSG_FIELDS - 1}, size_t{MSG_CODE}, size_t{15},
                          size_t{0}}) {
      // A fixed cut that is not shorter than the minimum would be a valid unit, so it is skipped.
      if (length >= m.reads) continue;
      EXPECT_EQ(Send(r, length), Calls_{}) << m.kind << "/" << m.code << " at " << length;
    }
    // A creation unit too short for its type does not even make its page.
    EXPECT_EQ(TheDocument->Count(), pages) << m.kind << "/" << m.code;
  }
}

TEST_F(Dispatch, StringsWithoutNulAreDropped) {
  struct Case {
    const char* what;
    MessageRecord unit;
    size_t field, field_size;
  };
  std::vector<Case> cases;
  auto named = [](int kind, size_t length) {
    MessageRecord r(length);
    r.PutWord(MSG_KIND, kind);
    return r;
  };
  cases.push_back({"document name", named(KIND_DOCUMENT, 56), 24, 32});
  cases.push_back({"document name at the unit's end", named(KIND_DOCUMENT, 40), 24, 16});
  cases.push_back({"pages name", named(KIND_PAGES, 68), 24, 32});
  cases.push_back({"application name", named(KIND_APPLICATION, 88), 24, 64});
  cases.push_back({"image name", Unit(128, KIND_OBJECT, 5, 11, 0), 56, 64});
  cases.push_back({"text font", Unit(140, KIND_OBJECT, 5, 13, 0), 64, 64});
  cases.push_back({"formula source", Unit(4124, KIND_OBJECT, 5, 98, 0), 44, 4000});
  cases.push_back({"formula font", Unit(4124, KIND_OBJECT, 5, 98, 0), 4048, 64});
  cases.push_back({"font name", Unit(100, KIND_MODIFY, 5, 9, 0), 36, 64});
  cases.push_back({"text tail", Unit(100, KIND_MODIFY, 5, 14, 0), 48, 52});
  // Each field is filled completely with 'x', so no NUL lies inside it. In the two cases where the
  // field ends at the unit's end, no NUL lies anywhere after its start.
  for (Case& c : cases) {
    std::fill(c.unit.bytes.begin() + static_cast<long>(c.field),
              c.unit.bytes.begin() + static_cast<long>(c.field + c.field_size), 'x');
    EXPECT_EQ(Send(c.unit), Calls_{}) << c.what;
  }
}

// Group members are 8 bytes apart from 52, so 500 members end at 52 + 8 × 500 = 4052 − 4 = 4048,
// exactly the unit. Points take one pair per 8 bytes of N from 48: N = 16 or 23 ends at 64, and N
// = 24 needs 72.
TEST_F(Dispatch, CountsReachingPastTheUnitAreDropped) {
  struct Case {
    const char* what;
    int kind, code;
    size_t length, count_at;
    int count;
    bool used;
  } cases[] = {
      {"group count -1", KIND_OBJECT, 10, 4048, 44, -1, false},
      {"group count 10^9", KIND_OBJECT, 10, 4048, 44, 1000000000, false},
      {"group count INT_MIN", KIND_OBJECT, 10, 4048, 44, INT32_MIN, false},
      {"group of 500 fills the unit", KIND_OBJECT, 10, 4048, 44, 500, true},
      {"group of 501 reaches past it", KIND_OBJECT, 10, 4048, 44, 501, false},
      {"group count fitting a short unit", KIND_OBJECT, 10, 64, 44, 2, true},
      {"group count past a short unit", KIND_OBJECT, 10, 63, 44, 2, false},
      {"point length -1", KIND_MODIFY, 17, 64, 44, -1, false},
      {"point length 10^9", KIND_MODIFY, 17, 64, 44, 1000000000, false},
      {"point length INT_MAX", KIND_MODIFY, 17, 64, 44, INT32_MAX, false},
      {"point length 16 in 64 bytes", KIND_MODIFY, 17, 64, 44, 16, true},
      {"point length 23 uses 2 points", KIND_MODIFY, 17, 64, 44, 23, true},
      {"point length 24 reaches past", KIND_MODIFY, 17, 64, 44, 24, false},
  };
  for (const Case& c : cases) {
    MessageRecord r = Unit(c.length, c.kind, 5, c.code, 0);
    r.PutWord(c.count_at, c.count);
    EXPECT_EQ(Send(r).size(), c.used ? 1u : 0u) << c.what;
  }
}

// NaN and both infinities give 0. 1e38 × 1024 is clamped to 32767. The colour comes from the
// zeroed field at 52.
TEST_F(Dispatch, NonFiniteFractionsGiveZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  MessageRecord r = Corners(68, 2, nan, inf, -inf, 1e38f);
  EXPECT_EQ(Send(r), Calls_{"CreateFilledRect 1 5 0 0 0 32767 0"});
}

// A new document is put back before the end, so TearDown deletes a real one.
TEST_F(Dispatch, NothingHappensWithoutADocument) {
  delete TheDocument;
  TheDocument = nullptr;
  EXPECT_EQ(Send(Unit(36, KIND_REMOVE, 5, 1, 1)), Calls_{});
  TheDocument = new TavoPageList;
}


// The built handlers on the document, with no drawing area: the model
// changes as the units say, nothing is drawn.
class Handlers : public ::testing::Test {
 protected:
  // TearDown empties TheDeletedList before deleting doc, because its entries point at doc's layers
  // (Find(n)->layer).
  void SetUp() override {
    saved_document_ = TheDocument;
    TheDocument = doc = new TavoPageList;
  }
  void TearDown() override {
    TheDeletedList.Clear();
    delete doc;
    TheDocument = saved_document_;
  }
  // Passes the record's own storage, not a block of exactly its length.
  void Send(const MessageRecord& r) { DispatchMessage(r.bytes.data(), r.length()); }
  // A creation unit of a box in page pixels.
  void SendBox(int code, int n, int page, int x1, int y1, int x2, int y2, int colour = 4,
               int width = 0, int style = 0) {
    // Pixels are turned into fractions of 1280 × 1024, so the dispatcher turns them back into the
    // same values.
    MessageRecord r = Unit(68, KIND_OBJECT, n, code, page);
    r.PutFloat(36, x1 / 1280.0f);
    r.PutFloat(40, y1 / 1024.0f);
    r.PutFloat(44, x2 / 1280.0f);
    r.PutFloat(48, y2 / 1024.0f);
    r.PutWord(52, colour);
    r.PutWord(56, style);
    r.PutWord(60, width);
    Send(r);
  }
  // FindOrCreatePage makes a missing page, so calling Page can itself change the page count.
  TavoPage* Page(int n) { return FindOrCreatePage(doc, n); }
  TavoDrawList* Layer(int n) { return Page(n)->CurrentLayer(); }

  TavoPageList* doc = nullptr;
  TavoPageList* saved_document_ = nullptr;
};

TEST_F(Handlers, BoxesAreMadeWithTheSmallerCornerFirst) {
  struct Case {
    int code, type;
  } cases[] = {{2, TYPE_FILLED_RECT}, {3, TYPE_OUTLINE_RECT}, {4, TYPE_FILLED_CIRC},
               {5, TYPE_OUTLINE_CIRC}};
  int n = 1;
  for (const Case& c : cases) {
    // The corners are sent as 100,50 to 20,10, so x and y must be 20 and 10 and the size 80 by 40.
    SendBox(c.code, n, 1, 100, 50, 20, 10, 5, 3, 2);
    TavoDrawList* layer = Layer(1);
    ASSERT_EQ(layer->Count(), n) << c.code;
    DrawObject* object = layer->Object(n - 1);
    EXPECT_EQ(object->GetType(), c.type);
    EXPECT_EQ(object->number, n);
    EXPECT_EQ(object->x, 20);
    EXPECT_EQ(object->y, 10);
    EXPECT_EQ(object->width, 80);
    EXPECT_EQ(object->height, 40);
    EXPECT_EQ(static_cast<ColoredObject*>(object)->fcolor, 5);
    if (c.code == 3 || c.code == 5) {
      EXPECT_EQ(static_cast<OutLineObject*>(object)->linewidth, 3);
      EXPECT_EQ(static_cast<OutLineObject*>(object)->linestyle, 2);
    }
    EXPECT_TRUE(object->visible);
    EXPECT_EQ(object->position, n);  // placed on top of the display list
    ++n;
  }
  EXPECT_EQ(Page(1)->displayList->Count(), 4);
  EXPECT_EQ(doc->Current(), 0);  // creation never changes the current page
}

TEST_F(Handlers, ADeletionIsUndoneByAnyCreationUnitWithItsNumber) {
  SendBox(2, 5, 0, 10, 10, 50, 50);
  SendBox(3, 6, 0, 10, 10, 50, 50);
  DrawObject* five = FindObject(Page(0), 5);
  ASSERT_NE(five, nullptr);

  // The object is hidden and taken out of its layer, but it stays in the display list. Its layer
  // is recorded in TheDeletedList.
  Send(Unit(36, KIND_REMOVE, 5, 1, 0));
  EXPECT_FALSE(five->visible);
  EXPECT_EQ(FindObject(Page(0), 5), nullptr);
  ASSERT_NE(TheDeletedList.Find(5), nullptr);
  EXPECT_EQ(TheDeletedList.Find(5)->layer, Layer(0));
  EXPECT_EQ(Page(0)->displayList->Count(), 2);  // still there, hidden

  // Code 42 has no handler, and the unit is only a header: it still undoes.
  Send(Unit(36, KIND_OBJECT, 5, 42, 0));
  EXPECT_TRUE(five->visible);
  EXPECT_EQ(TheDeletedList.Find(5), nullptr);
  ASSERT_EQ(Layer(0)->Count(), 2);
  // It was first in the layer before and now follows box 6.
  EXPECT_EQ(Layer(0)->Object(1), five);  // back at the end of its layer
  EXPECT_EQ(Page(0)->displayList->Count(), 2);

  // Now the number creates again.
  SendBox(4, 5, 0, 10, 10, 50, 50);
  EXPECT_EQ(Layer(0)->Count(), 3);
}

TEST_F(Handlers, DeletionsThatFindNoLayerLeaveTheObject) {
  // There is no page 3 yet, so it is added as the document's second page.
  Send(Unit(36, KIND_REMOVE, 9, 1, 3));  // nothing numbered 9: the page is made all the same
  EXPECT_EQ(doc->Count(), 2);
  EXPECT_EQ(TheDeletedList.head, nullptr);

  TavoPage* page = Page(0);
  // The overlay starts inactive, and this deletion must not look inside it.
  page->overlays = new TavoOverlayList;
  TavoOverlay* overlay = new TavoOverlay(1);
  page->overlays->Append(overlay);
  TavoDrawList* layer = overlay->CurrentLayer();
  SendBox(2, 7, 0, 0, 0, 10, 10);
  DrawObject* seven = Layer(0)->Object(0);
  Layer(0)->Remove(seven);
  layer->Add(seven);  // it now lies only in an inactive overlay

  Send(Unit(36, KIND_REMOVE, 7, 1, 0));
  EXPECT_TRUE(seven->visible);
  EXPECT_EQ(TheDeletedList.head, nullptr);
  EXPECT_EQ(layer->Count(), 1);

  overlay->active = 1;  // an active overlay's layer is found
  Send(Unit(36, KIND_REMOVE, 7, 1, 0));
  EXPECT_FALSE(seven->visible);
  EXPECT_EQ(layer->Count(), 0);
  ASSERT_NE(TheDeletedList.Find(7), nullptr);
  EXPECT_EQ(TheDeletedList.Find(7)->layer, layer);
}

TEST_F(Handlers, PageCommands) {
  // The first page is numbered 0, so units that name page 0 find it.
  doc->Page(0)->number = 0;
  // Page 4 is added at index 1 and becomes current.
  Send(Unit(36, KIND_PAGE_COMMAND, 4, 21, 0));  // no page 4: made and made current
  ASSERT_EQ(doc->Count(), 2);
  EXPECT_EQ(doc->Current(), 1);
  EXPECT_EQ(doc->CurrentPage()->number, 4);
  Send(Unit(36, KIND_PAGE_COMMAND, 0, 21, 0));
  EXPECT_EQ(doc->Current(), 0);

  MessageRecord background = Unit(36, KIND_PAGE_COMMAND, 6, 22, 0);
  background.PutWord(MSG_EXTRA, 4);
  Send(background);
  EXPECT_EQ(Page(6)->backg, 4);
  EXPECT_EQ(doc->Count(), 3);
  EXPECT_EQ(doc->Current(), 0);  // the page need not be the current one
  // 30 is out of range, so the background is stored as 7.
  background.PutWord(MSG_EXTRA, 30);
  Send(background);
  EXPECT_EQ(Page(6)->backg, 7);

  // Overlays: numbered 0 and 1; the second is shown and hidden again.
  TavoPage* page = Page(0);
  // A page without an overlay list ignores the command.
  Send(Unit(36, KIND_PAGE_COMMAND, 1, 23, 0));  // no overlays yet: nothing
  page->overlays = new TavoOverlayList;
  TavoDrawList* layers[2];
  TestBox* boxes[2];
  for (int i = 0; i < 2; ++i) {
    TavoOverlay* overlay = new TavoOverlay(1);
    overlay->number = i;
    page->overlays->Append(overlay);
    layers[i] = overlay->Layer(0);
    boxes[i] = new TestBox(0, 0, 5, 5, 1, 100 + i);
    // The boxes start hidden, so showing an overlay can be seen in their visible flag.
    boxes[i]->Hide();
    layers[i]->Add(boxes[i]);
  }
  TavoOverlay* second = page->overlays->Overlay(1);
  // The number field selects overlay 1. Only its objects become visible.
  Send(Unit(36, KIND_PAGE_COMMAND, 1, 23, 0));
  EXPECT_EQ(second->active, 1);
  EXPECT_TRUE(boxes[1]->visible);
  EXPECT_FALSE(boxes[0]->visible);
  Send(Unit(36, KIND_PAGE_COMMAND, 1, 24, 0));
  EXPECT_EQ(second->active, 0);
  EXPECT_FALSE(boxes[1]->visible);
  Send(Unit(36, KIND_PAGE_COMMAND, 5, 23, 0));  // no overlay 5
  EXPECT_FALSE(boxes[0]->visible || boxes[1]->visible);
}

// A size that cannot be drawn or written, from a text, formula or font size
// unit, is stored as the default size; a usable one as it came.
TEST_F(Handlers, UnusableFontSizesAreStoredAsTheDefault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float sent, stored;
  } cases[] = {{"NaN", nan, 10.0f},          {"infinity", inf, 10.0f},
               {"minus infinity", -inf, 10.0f}, {"zero", 0.0f, 10.0f},
               {"negative", -12.0f, 10.0f},   {"the smallest positive", 1e-45f, 1e-45f},
               {"usable", 12.5f, 12.5f}};
  // Each case takes three new object numbers, so objects from different cases never share one.
  int n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int text = n, formula = n + 1, resized = n + 2;
    n += 3;
    // Creates a text whose item index at 52 equals its number, then puts 'k' at position 0, so the
    // written document holds a size and a font for it.
    auto sendText = [&](int number, float size) {
      MessageRecord r = Unit(140, KIND_OBJECT, number, 13, 0);
      r.PutWord(52, number);
      r.PutString(64, 64, "Courier");
      r.PutFloat(132, size);
      Send(r);
      MessageRecord put = Unit(52, KIND_MODIFY, number, 13, 0);
      put.bytes[44] = 'k';
      Send(put);
    };
    sendText(text, c.sent);
    MessageRecord f = Unit(4124, KIND_OBJECT, formula, 98, 0);
    f.PutString(44, 4000, "x");
    f.PutString(4048, 64, "Courier");
    f.PutFloat(4116, c.sent);
    Send(f);
    // resized starts at a usable 20, so any change comes only from the size-change unit that
    // follows.
    sendText(resized, 20.0f);
    MessageRecord change = Unit(40, KIND_MODIFY, resized, 8, 0);
    change.PutFloat(36, c.sent);
    Send(change);

    Text* t = AsText(FindObject(Page(0), text));
    ASSERT_NE(t, nullptr);
    // 1e-45 is the smallest positive float and is kept, so only non-finite sizes and sizes at or
    // below zero are replaced.
    EXPECT_EQ(t->first->size, c.stored);
    EXPECT_EQ(t->first->text, std::string("k"));
    DrawObject* found = FindObject(Page(0), formula);
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->GetType(), TYPE_FORMEL);
    Formel* fo = static_cast<Formel*>(found);
    EXPECT_EQ(fo->size, c.stored);
    Text* r = AsText(FindObject(Page(0), resized));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->first->size, c.stored);
  }
  // The document is written once after all cases. Both the text order (size then font) and the
  // formula order (font then size) must show the default 10.
  const std::string written = WrittenText([this](FILE* out) { doc->Write(out); });
  EXPECT_EQ(written.find("nan"), std::string::npos) << written;
  EXPECT_EQ(written.find("inf"), std::string::npos) << written;
  EXPECT_NE(written.find("size=10.000000 font=Courier"), std::string::npos) << written;
  EXPECT_NE(written.find("font=Courier size=10.000000"), std::string::npos) << written;
}

TEST_F(Handlers, PointerOffHidesThePointerAndMakesItsPage) {
  doc->pointer->visible = 1;
  // The page field 12 makes page 12 the second page, even though the unit only hides the pointer.
  Send(Unit(36, KIND_POINTER_OFF, 0, 0, 12));
  EXPECT_FALSE(doc->pointer->visible);
  EXPECT_EQ(doc->Count(), 2);
  EXPECT_EQ(doc->Page(1)->number, 12);
}

}  // namespace
