// The redraw of only the changed area against the whole redraw: random
// sessions of creations, changes, deletions, undos, groups, texts and
// their edits, zooms,
// page changes and telepointer moves run once with every redraw whole and
// once with partial redraws, and after every unit the backing pixmap and
// the window must be the same, pixel for pixel.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "receiver/Dispatch.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"
#include "tests/harness/PageGrabber.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/ReceiverDrawTest.h"
#include "tests/harness/Units.h"
#include "text/Char.h"

namespace {

// One step of a session: a data unit, a zoom typed into the field, or a
// telepointer datagram.
struct Step {
  std::string what;
  std::function<void()> run;
};

// Codes 2 to 5: a line's fields (colour, style, width) and the colour at 64.
MessageRecord BoxUnit(int code, int page, int n, int x1, int y1, int x2, int y2, int colour,
                      int width, int style) {
  MessageRecord r = LineUnit(page, n, x1, y1, x2, y2, colour, width, style, colour);
  r.PutWord(MSG_CODE, code);
  return r;
}

MessageRecord MoveUnit(int page, int n, int dx, int dy) {
  MessageRecord r = UnitOf(44, KIND_MODIFY, n, 3, page);
  r.PutFloat(36, FracX(dx));
  r.PutFloat(40, FracY(dy));
  return r;
}

MessageRecord DuplicateUnit(int page, int n, int copy, int dx, int dy) {
  MessageRecord r = UnitOf(48, KIND_MODIFY, n, 99, page);
  r.PutFloat(36, FracX(dx));
  r.PutFloat(40, FracY(dy));
  r.PutWord(44, copy);
  return r;
}

MessageRecord PointsUnit(int page, int n, const std::vector<std::pair<int, int>>& points) {
  MessageRecord r = UnitOf(48 + 8 * points.size(), KIND_MODIFY, n, 17, page);
  r.PutWord(44, static_cast<int>(8 * points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    r.PutFloat(48 + 8 * i, static_cast<float>(points[i].first));
    r.PutFloat(52 + 8 * i, static_cast<float>(points[i].second));
  }
  return r;
}

MessageRecord FontSizeUnit(int page, int n, float size) {
  MessageRecord r = UnitOf(40, KIND_MODIFY, n, 8, page);
  r.PutFloat(36, size);
  return r;
}

MessageRecord FontUnit(int page, int n, const char* font) {
  MessageRecord r = UnitOf(36 + 64, KIND_MODIFY, n, 9, page);
  r.PutString(36, 64, font);
  return r;
}

MessageRecord TailUnit(int page, int n, const std::string& tail, int position) {
  MessageRecord r = UnitOf(48 + tail.size() + 1, KIND_MODIFY, n, 14, page);
  r.PutWord(40, n);
  r.PutWord(44, position);
  r.PutString(48, tail.size() + 1, tail.c_str());
  return r;
}

MessageRecord PointerDatagram(int x, int y) {
  MessageRecord r = UnitOf(kPointerDatagramLength, 0, 0, TYPE_POINTER, 0);
  r.PutFloat(36, FracX(x));
  r.PutFloat(40, FracY(y));
  return r;
}

void SendPointer(const MessageRecord& r) {
  std::vector<unsigned char> block(r.bytes.begin(), r.bytes.end());
  HandlePointerDatagram(block.data(), block.size());
}

// Random sessions with a rough model of what exists, so that most changes
// find their object.
class SessionMaker {
 public:
  // Textual: half the steps make or edit texts. Strokes: lines, outlines
  // and point lists of widths up to past what an index keeps by its
  // corners, crowded into a corner of the page, so that each change's
  // repaint meets many neighbours' strokes.
  explicit SessionMaker(unsigned seed, bool textual = false, bool strokes = false)
      : random_(seed), textual_(textual), strokes_(strokes) {}

  std::vector<Step> Make(int length, const std::function<void(const char*)>& zoom) {
    std::vector<Step> steps;
    while (static_cast<int>(steps.size()) < length) Add(steps, zoom);
    return steps;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  int Coord(int limit) {
    if (strokes_) return Between(limit * 3 / 10, limit * 3 / 10 + 240);
    return Between(-60, limit + 60);
  }
  int Size(int most) { return strokes_ ? Between(-most / 4, most / 4) : Between(-most, most); }
  int Width() {
    static const int widths[] = {0,  1,  2,  3,  4,  5,  6,  7,   8,   11,  16,
                                 23, 31, 40, 63, 64, 65, 100, 127, 128, 140};
    if (strokes_) return widths[Pick(static_cast<int>(sizeof widths / sizeof *widths))];
    return Pick(4) == 0 ? Between(0, 24) : Between(0, 4);
  }
  int Any() {
    if (alive_.empty() || Pick(12) == 0) return Between(1, next_ + 2);
    return alive_[Pick(static_cast<int>(alive_.size()))];
  }
  int Page() { return Pick(8) == 0 ? Pick(3) : shown_; }
  void Unit(std::vector<Step>& steps, std::string what, MessageRecord r) {
    steps.push_back({std::move(what), [r] { SendUnit(r); }});
  }

  const char* Font() {
    // Slanted faces reach past their advance widths.
    static const char* const fonts[] = {"Helvetica", "Times-Roman", "Times-Italic",
                                        "Helvetica-BoldOblique", "Courier", "Symbol"};
    return fonts[Pick(6)];
  }
  float FontSize() {
    // Now and then too small to read at a low zoom, or large.
    const int roll = Pick(10);
    return static_cast<float>(roll == 0 ? Between(1, 4) : roll == 1 ? Between(40, 90)
                                                                    : Between(8, 30));
  }
  char Character() {
    const char some[] = "AgjWy_|@.\n ";
    return some[Pick(static_cast<int>(sizeof some) - 1)];
  }
  int AnyItem() { return items_.empty() ? Any() : items_[Pick(static_cast<int>(items_.size()))]; }

  // A text, an item added to one, or an edit of an item.
  void AddText(std::vector<Step>& steps, int p) {
    const int roll = Pick(11);
    if (roll == 10) {
      // Single characters come only from files; a load ends with the whole
      // redraw.
      const int n = next_++, x = Coord(kPageWidth), y = Coord(kPageHeight), colour = Pick(16);
      const char c = Character();
      const char* font = Font();
      const float size = FontSize();
      steps.push_back({"character " + std::to_string(n), [=] {
                         TavoPage* page = FindOrCreatePage(TheDocument, p);
                         page->AddObject(page->CurrentLayer(),
                                         new Char(x, y, colour, c, size, 0, font, n, 0, 1.0f));
                         NumbersChanged();
                         RedrawPage(TheDocument->CurrentPage());
                       }});
      if (p == shown_) alive_.push_back(n);
    } else if (roll < 2 || texts_.empty()) {
      const int n = next_++;
      Unit(steps, "text " + std::to_string(n),
           TextUnit(p, n, n, Coord(kPageWidth), Coord(kPageHeight), 0, Font(), FontSize(),
                    Pick(16), Between(-20, 20), Between(-20, 20)));
      if (p == shown_) {
        alive_.push_back(n);
        texts_.push_back(n);
        items_.push_back(n);
      }
    } else if (roll < 3) {
      const int n = next_++;
      const int text = texts_[Pick(static_cast<int>(texts_.size()))];
      Unit(steps, "item " + std::to_string(n) + " of " + std::to_string(text),
           TextUnit(p, n, text, Coord(kPageWidth), Coord(kPageHeight), Between(0, 3), Font(),
                    FontSize(), Pick(16), Between(-20, 20), Between(-20, 20)));
      items_.push_back(n);
    } else if (roll < 6) {
      Unit(steps, "char", CharUnit(p, AnyItem(), Character(), Between(0, 12)));
    } else if (roll < 7) {
      std::string tail;
      for (int i = 0, k = Between(0, 6); i < k; ++i) tail += Character();
      Unit(steps, "tail", TailUnit(p, AnyItem(), tail, Between(0, 8)));
    } else if (roll < 8) {
      Unit(steps, "truncate", ChangeUnit(23, p, AnyItem(), Between(0, 6)));
    } else if (roll < 9) {
      Unit(steps, "font size", FontSizeUnit(p, Pick(2) ? AnyItem() : Any(), FontSize()));
    } else {
      Unit(steps, "font", FontUnit(p, Pick(2) ? AnyItem() : Any(), Font()));
    }
  }

  void Add(std::vector<Step>& steps, const std::function<void(const char*)>& zoom) {
    const int p = Page();
    if (textual_ && Pick(2) == 0) {
      AddText(steps, p);
      return;
    }
    const int roll = Pick(100);
    if (roll < 30) {
      const int n = next_++;
      const int code = 1 + Pick(5);  // line, filled and outlined rectangles and circles
      const int x = Coord(kPageWidth), y = Coord(kPageHeight);
      const int w = Size(200), h = Size(150);
      const int width = Width();
      if (code == 1) {
        MessageRecord r = LineUnit(p, n, x, y, x + w, y + h, Pick(16), width, Pick(6), Pick(5));
        Unit(steps, "line " + std::to_string(n), r);
      } else {
        Unit(steps, "box " + std::to_string(code) + " " + std::to_string(n),
             BoxUnit(code, p, n, x, y, x + w, y + h, Pick(16), width, Pick(6)));
      }
      if (p == shown_) alive_.push_back(n);
    } else if (roll < 34) {
      // Lines taken into a stroke, polygon or polyline.
      const int first = next_;
      int x = Coord(kPageWidth), y = Coord(kPageHeight);
      for (int i = 0; i < 4; ++i) {
        const int nx = x + Size(120), ny = y + Size(120);
        Unit(steps, "segment", LineUnit(p, next_++, x, y, nx, ny, Pick(16), 1));
        x = nx;
        y = ny;
      }
      const int codes[3] = {9, 18, 20};
      const int n = next_++;
      Unit(steps, "point list " + std::to_string(n),
           PointListUnit(codes[Pick(3)], p, n, Pick(16), strokes_ ? Width() : Between(0, 9),
                         first, first + 3,
                         Pick(6)));
      // Lengthened at once, as a presenter draws on: only the new part is
      // repainted.
      for (int k = Pick(3); k > 0; --k) {
        std::vector<std::pair<int, int>> points;
        for (int i = 0, m = Between(1, 5); i < m; ++i) {
          x += Size(150);
          y += Size(150);
          points.push_back({x, y});
        }
        Unit(steps, "points for " + std::to_string(n), PointsUnit(p, n, points));
      }
      if (p == shown_) alive_.push_back(n);
    } else if (roll < 38) {
      const int n = next_++;
      Unit(steps, "text " + std::to_string(n),
           TextUnit(p, n, n, Coord(kPageWidth), Coord(kPageHeight), 0, "Helvetica",
                    static_cast<float>(Between(8, 30)), Pick(16)));
      for (int i = 0, k = Between(1, 5); i < k; ++i)
        Unit(steps, "char", CharUnit(p, n, static_cast<char>('A' + Pick(26)), i));
      if (p == shown_) alive_.push_back(n);
    } else if (roll < 42) {
      const int n = next_++;
      Unit(steps, "group " + std::to_string(n), GroupUnit(p, n, {Any(), Any(), Any()}));
      alive_.push_back(n);
    } else if (roll < 44) {
      Unit(steps, "dissolve", ChangeUnit(18, p, Any()));
    } else if (roll < 56) {
      Unit(steps, "move", MoveUnit(p, Any(), Size(300), Size(300)));
    } else if (roll < 60) {
      Unit(steps, "raise", ChangeUnit(1, p, Any()));
    } else if (roll < 64) {
      Unit(steps, "lower", ChangeUnit(2, p, Any()));
    } else if (roll < 67) {
      Unit(steps, "line width", ChangeUnit(5, p, Any(), strokes_ ? Width() : Between(0, 30)));
    } else if (roll < 69) {
      Unit(steps, "line style", ChangeUnit(6, p, Any(), Pick(6)));
    } else if (roll < 71) {
      Unit(steps, "arrow", ChangeUnit(7, p, Any(), Pick(4)));
    } else if (roll < 76) {
      Unit(steps, "colour", ChangeUnit(11, p, Any(), Pick(16)));
    } else if (roll < 79) {
      const int n = next_++;
      Unit(steps, "duplicate " + std::to_string(n),
           DuplicateUnit(p, Any(), n, Size(100), Size(100)));
      alive_.push_back(n);
    } else if (roll < 81) {
      std::vector<std::pair<int, int>> points;
      for (int i = 0, k = Between(1, 4); i < k; ++i)
        points.push_back({Coord(kPageWidth), Coord(kPageHeight)});
      Unit(steps, "points", PointsUnit(p, Any(), points));
    } else if (roll < 87) {
      const int n = Any();
      Unit(steps, "delete " + std::to_string(n), UnitOf(36, KIND_REMOVE, n, 1, p));
      deleted_.push_back(n);
    } else if (roll < 91) {
      // A creation with a deleted number brings the object back.
      const int n = deleted_.empty() ? Any() : deleted_[Pick(static_cast<int>(deleted_.size()))];
      Unit(steps, "undo " + std::to_string(n), FilledRectUnit(p, n, 10, 10, 20, 20, 1));
    } else if (roll < 93) {
      const char* zooms[] = {"100%", "50%", "75%", "133%", "150%", "200%"};
      const char* typed = zooms[Pick(6)];
      steps.push_back({std::string("zoom ") + typed, [zoom, typed] { zoom(typed); }});
    } else if (roll < 95) {
      shown_ = Pick(3);
      alive_.clear();
      texts_.clear();
      items_.clear();
      Unit(steps, "page " + std::to_string(shown_), UnitOf(36, KIND_PAGE_COMMAND, shown_, 21, 0));
    } else if (roll < 96) {
      MessageRecord r = UnitOf(40, KIND_PAGE_COMMAND, p, 22, 0);
      r.PutWord(MSG_EXTRA, Pick(16));
      Unit(steps, "background", r);
    } else if (roll < 98) {
      MessageRecord r = PointerDatagram(Coord(kPageWidth), Coord(kPageHeight));
      steps.push_back({"telepointer", [r] { SendPointer(r); }});
    } else {
      Unit(steps, "pointer off", UnitOf(36, KIND_POINTER_OFF, 0, 0, p));
    }
  }

  std::mt19937 random_;
  bool textual_;
  bool strokes_;
  int next_ = 1;
  int shown_ = 0;
  std::vector<int> alive_, deleted_, texts_, items_;
};

class PartialRedraw : public GrabbingDrawTest {
 protected:
  void TearDown() override {
    PartialRedraws = true;
    GrabbingDrawTest::TearDown();
  }
  // A new document at 100%, page 0 shown.
  void Begin(bool partial) {
    PartialRedraws = partial;
    Reset();
    Zoom("100%");
    ShowFirstPage();
  }
  std::pair<uint64_t, uint64_t> Hashes() {
    XSync(display_, False);
    return {grabber_->HashOf(BackingPixmap), grabber_->HashOf(window_)};
  }
  std::pair<Picture, Picture> Pictures() {
    XSync(display_, False);
    return {grabber_->Grab(BackingPixmap), grabber_->Grab(window_)};
  }
  // The session whole, then partial, compared after every step.
  void Compare(const std::vector<Step>& steps, const std::string& name) {
    std::vector<std::pair<uint64_t, uint64_t>> whole;
    Begin(false);
    for (const Step& step : steps) {
      step.run();
      whole.push_back(Hashes());
    }
    Begin(true);
    for (size_t i = 0; i < steps.size(); ++i) {
      steps[i].run();
      if (Hashes() == whole[i]) continue;
      auto pictures = Pictures();
      // Again with whole redraws up to this step, to say where they differ.
      Begin(false);
      for (size_t k = 0; k <= i; ++k) steps[k].run();
      auto expected = Pictures();
      ADD_FAILURE() << name << ": after step " << i << " (" << steps[i].what
                    << "), pixmap: " << FirstDifference(expected.first, pictures.first)
                    << "; window: " << FirstDifference(expected.second, pictures.second);
      return;
    }
  }
};

TEST_F(PartialRedraw, RandomSessionsMatchWholeRedraws) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SessionMaker maker(seed);
    Compare(maker.Make(300, [this](const char* typed) { Zoom(typed); }),
            "seed " + std::to_string(seed));
  }
}

// Lines and arrows, outlines and point lists of every style and of widths
// from thin to wider than an index entry holds, crowded together: each
// repaint is bounded by the strokes' reach and must draw every neighbour
// whose stroke reaches into it.
TEST_F(PartialRedraw, StrokeSessionsMatchWholeRedraws) {
  for (unsigned seed : {21u, 22u, 23u, 24u, 25u, 26u}) {
    SessionMaker maker(seed, false, true);
    Compare(maker.Make(300, [this](const char* typed) { Zoom(typed); }),
            "seed " + std::to_string(seed));
  }
}

// Strokes long enough to find their segments through the boxes of their
// runs (two levels of them in the longest), lengthened under and over
// other objects at several zooms, widths and styles, dashed ones too: each
// append repaints the reach of its new segments, also when they cross the
// page, and a neighbour's change repaints a part of the stroke, which
// draws there only its segments that meet it.
TEST_F(PartialRedraw, AppendsToLongStrokesMatchWholeRedraws) {
  struct Case {
    const char* zoom;
    int code;  // 9 freehand, 18 filled polygon, 20 polyline
    int width, style;
  };
  const Case cases[] = {{"100%", 9, 0, 0},   {"50%", 20, 3, 2}, {"133%", 20, 8, 4},
                        {"200%", 9, 5, 0},   {"75%", 20, 1, 5}, {"150%", 18, 0, 0},
                        {"100%", 20, 23, 1}, {"200%", 20, 2, 3}};
  std::mt19937 random(31);
  auto between = [&random](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  auto unit = [](std::string what, MessageRecord r) {
    return Step{std::move(what), [r] { SendUnit(r); }};
  };
  int c = 0;
  for (const Case& k : cases) {
    std::vector<Step> steps;
    steps.push_back({std::string("zoom ") + k.zoom, [this, &k] { Zoom(k.zoom); }});
    int n = 1;
    auto box = [&](const char* what) {
      const int x = between(100, 800), y = between(100, 600);
      const int code = 2 + between(0, 3);  // filled and outlined rectangles and circles
      MessageRecord r = LineUnit(0, n, x, y, x + between(10, 120), y + between(10, 90),
                                 between(1, 15), between(0, 6), between(0, 5), 0);
      r.PutWord(MSG_CODE, code);
      steps.push_back(unit(std::string(what) + " " + std::to_string(n++), r));
    };
    for (int i = 0; i < 6; ++i) box("under");
    const int first = n;
    int x = 400, y = 300;
    for (int i = 0; i < 4; ++i, ++n) {
      steps.push_back(unit("segment", LineUnit(0, n, x, y, x + 15, y + 10, 1, 1)));
      x += 15;
      y += 10;
    }
    const int stroke = n++;
    steps.push_back(
        unit("stroke " + std::to_string(stroke),
             PointListUnit(k.code, 0, stroke, between(1, 15), k.width, first, first + 3, k.style)));
    // A walk of short steps, now and then a leap across the page.
    auto append = [&](const char* what, int count, bool leaps) {
      std::vector<std::pair<int, int>> points;
      for (int i = 0; i < count; ++i) {
        if (leaps && between(0, 3) == 0) {
          x = between(-100, 1400);
          y = between(-100, 1100);
        } else {
          x = std::clamp(x + between(-25, 25), 150, 950);
          y = std::clamp(y + between(-25, 25), 150, 750);
        }
        points.push_back({x, y});
      }
      steps.push_back(
          unit(std::string(what) + " " + std::to_string(count), PointsUnit(0, stroke, points)));
    };
    append("long", 600, false);
    append("on top", 40, false);
    for (int i = 0; i < 5; ++i) box("over");
    for (int i = 0; i < 6; ++i) append("under others", between(1, 300), false);
    append("across the page", 12, true);
    append("long, under others", c == 0 ? 4000 : 200, false);
    // Neighbours' changes repaint parts of the stroke.
    steps.push_back(unit("move", MoveUnit(0, stroke - 8, 30, -20)));
    steps.push_back(unit("colour", ChangeUnit(11, 0, stroke + 2, 3)));
    steps.push_back(unit("delete", UnitOf(36, KIND_REMOVE, stroke + 1, 1, 0)));
    steps.push_back(unit("undo", FilledRectUnit(0, stroke + 1, 10, 10, 20, 20, 1)));
    // Moved, its runs are measured again.
    steps.push_back(unit("move the stroke", MoveUnit(0, stroke, -40, 25)));
    append("after the move", 80, false);
    steps.push_back(unit("raise", ChangeUnit(1, 0, stroke)));
    append("raised", 50, true);
    box("over");
    append("under one", 70, false);
    steps.push_back(unit("lower", ChangeUnit(2, 0, stroke)));
    append("lowered", 30, true);
    Compare(steps, std::string("case ") + std::to_string(c++) + " at " + k.zoom);
  }
}

// A stroke under other objects lengthened by segments across the page:
// only their reach is repainted, so that the window keeps what was drawn
// on it alone far from them, where the whole redraw's copy would clear it.
TEST_F(PartialRedraw, AnAppendAcrossThePageIsNoWholeRedraw) {
  Begin(true);
  for (int i = 0; i < 4; ++i)
    SendUnit(LineUnit(0, 1 + i, 100 + 10 * i, 100, 110 + 10 * i, 100, 1, 2));
  SendUnit(PointListUnit(20, 0, 5, 3, 2, 1, 4, 2));
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < 400; ++i) points.push_back({150 + i % 300, 120 + (i / 300) * 5});
  SendUnit(PointsUnit(0, 5, points));
  SendUnit(FilledRectUnit(0, 6, 100, 80, 500, 160, 4));  // over the stroke
  const unsigned long mark = PixelTable[2];
  XSetForeground(display_, DrawWindowGC, mark);
  XFillRectangle(display_, window_, DrawWindowGC, 1100, 100, 10, 10);
  ForgetDrawState();
  // From the left edge to the right and back, far below the mark.
  SendUnit(PointsUnit(0, 5, {{20, 900}, {1260, 950}, {30, 700}}));
  XSync(display_, False);
  EXPECT_EQ(PixelAt(display_, window_, 1105, 105), mark);
  EXPECT_NE(PixelAt(display_, BackingPixmap, 1105, 105), mark);
}

// Texts of every font kind and size, items, characters, tails and font
// changes, at the zooms of the sessions.
TEST_F(PartialRedraw, TextSessionsMatchWholeRedraws) {
  for (unsigned seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
    SessionMaker maker(seed, true);
    Compare(maker.Make(300, [this](const char* typed) { Zoom(typed); }),
            "seed " + std::to_string(seed));
  }
}

// A zoom measures the texts of every page again; an item added to a text
// of a page not shown is measured at that page's old zoom. Back at that
// zoom, the text is found where it is drawn.
TEST_F(PartialRedraw, TextsMeasuredAgainByAZoomAreFoundAfterIt) {
  auto unit = [](const char* what, MessageRecord r) {
    return Step{what, [r] { SendUnit(r); }};
  };
  std::vector<Step> steps = {
      unit("text", TextUnit(0, 1, 1, 300, 300, 0, "Helvetica", 24.0f, 4)),
      unit("char", CharUnit(0, 1, 'W', 0)),
      unit("char", CharUnit(0, 1, 'W', 1)),
      unit("page 1", UnitOf(36, KIND_PAGE_COMMAND, 1, 21, 0)),
      {"zoom 200%", [this] { Zoom("200%"); }},
      unit("item", TextUnit(0, 2, 1, 900, 900, 0, "Helvetica", 24.0f, 4)),
      {"zoom 100%", [this] { Zoom("100%"); }},
      unit("page 0", UnitOf(36, KIND_PAGE_COMMAND, 0, 21, 0)),
      unit("box over the text", FilledRectUnit(0, 3, 290, 270, 380, 320, 1)),
      unit("delete the box", UnitOf(36, KIND_REMOVE, 3, 1, 0)),
  };
  Compare(steps, "zoomed texts");
}

// A zoom keeps the index a page has built and finds its objects where the
// zoom draws them: a box laid over each object and taken away again
// repaints what lies under it, on the page shown and on one that was not
// shown at the zoom. The objects stand where an index that kept the old
// zoom's places, or the parts of them that were on the page, would miss
// them: far from the origin, past the page's edge at one zoom and inside it
// at another, wide outlines, a text whose font changes with the zoom.
TEST_F(PartialRedraw, AZoomFindsTheIndexedObjectsWhereTheyNowDraw) {
  auto unit = [](std::string what, MessageRecord r) {
    return Step{std::move(what), [r] { SendUnit(r); }};
  };
  auto zoom = [this](const char* typed) {
    return Step{std::string("zoom ") + typed, [this, typed] { Zoom(typed); }};
  };
  struct Place {
    int x1, y1, x2, y2;
  };
  const Place places[] = {
      {900, 700, 1000, 780},    // far from the origin
      {1100, 100, 1250, 300},   // a wide outline, past the edge at 200%
      {1500, 900, 1700, 1000},  // off the page at 100%
      {1200, 950, 1400, 1100},  // half on the page at 100%
      {300, 200, 400, 300},     // inside the page at 200%
      {980, 480, 1100, 520},    // the text
  };
  std::vector<Step> steps;
  auto objects = [&](int page, int first) {
    steps.push_back(unit("box", FilledRectUnit(page, first, 900, 700, 1000, 780, 2)));
    steps.push_back(unit("ellipse", BoxUnit(5, page, first + 1, 1100, 100, 1250, 300, 3, 12, 0)));
    steps.push_back(unit("line", LineUnit(page, first + 2, 1500, 900, 1700, 1000, 4, 3)));
    steps.push_back(unit("box", FilledRectUnit(page, first + 3, 1200, 950, 1400, 1100, 5)));
    steps.push_back(unit("disc", BoxUnit(4, page, first + 4, 300, 200, 400, 300, 6, 1, 0)));
    steps.push_back(unit("text", TextUnit(page, first + 5, first + 5, 1000, 500, 0, "Helvetica",
                                          30.0f, 8)));
    for (int i = 0; i < 3; ++i) steps.push_back(unit("char", CharUnit(page, first + 5, 'W', i)));
    // A change builds the page's index at the zoom it is shown at.
    steps.push_back(unit("colour", ChangeUnit(11, page, first, 9)));
  };
  int cover = 100;
  auto uncover = [&](int page) {
    for (const Place& at : places) {
      steps.push_back(unit("cover " + std::to_string(cover),
                           FilledRectUnit(page, cover, at.x1, at.y1, at.x2, at.y2, 1)));
      steps.push_back(unit("uncover " + std::to_string(cover),
                           UnitOf(36, KIND_REMOVE, cover, 1, page)));
      ++cover;
    }
  };
  objects(0, 1);
  steps.push_back(unit("page 1", UnitOf(36, KIND_PAGE_COMMAND, 1, 21, 0)));
  objects(1, 11);
  steps.push_back(unit("page 0", UnitOf(36, KIND_PAGE_COMMAND, 0, 21, 0)));
  for (const char* typed : {"50%", "200%", "75%", "100%"}) {
    steps.push_back(zoom(typed));
    uncover(0);
  }
  // Page 1's index was built at 100% and followed the zooms unseen.
  steps.push_back(zoom("50%"));
  steps.push_back(unit("page 1", UnitOf(36, KIND_PAGE_COMMAND, 1, 21, 0)));
  uncover(1);
  Compare(steps, "zoomed index");
}

}  // namespace

// A repaint leaves out what lies under a filled rectangle that covers each
// of its areas: a cover exactly the area's size or larger hides what is
// under it, one a pixel short on any side, an outline, a deleted cover and
// a move out from under the cover hide nothing, at zooms that round the
// boxes, and what stands on the cover is drawn all the same.
TEST_F(PartialRedraw, WhatACoverHidesIsLeftOutAndNothingElse) {
  struct Cover {
    const char* what;
    int code;  // 2 filled, 3 outline
    int dx1, dy1, dx2, dy2;  // from the box under it
  };
  const Cover covers[] = {
      {"exact", 2, 0, 0, 0, 0},          {"larger", 2, -6, -6, 6, 6},
      {"short on the left", 2, 1, 0, 0, 0}, {"short at the top", 2, 0, 1, 0, 0},
      {"short on the right", 2, 0, 0, -1, 0}, {"short at the bottom", 2, 0, 0, 0, -1},
      {"an outline", 3, 0, 0, 0, 0},
  };
  auto unit = [](std::string what, MessageRecord r) {
    return Step{std::move(what), [r] { SendUnit(r); }};
  };
  std::vector<Step> steps;
  int n = 1;
  for (const char* typed : {"100%", "50%", "133%"}) {
    steps.push_back(Step{std::string("zoom ") + typed, [this, typed] { Zoom(typed); }});
    for (const Cover& cover : covers) {
      const int x = 40 + 130 * ((n / 6) % 9), y = 40 + 130 * ((n / 54) % 7);
      const int under = n, middle = n + 1, moved = n + 2, top = n + 3, on = n + 4;
      n += 6;
      steps.push_back(unit("under", FilledRectUnit(0, under, x, y, x + 60, y + 40, 2)));
      steps.push_back(unit("middle", BoxUnit(4, 0, middle, x + 10, y + 5, x + 50, y + 35, 5, 1, 0)));
      steps.push_back(unit("moved", FilledRectUnit(0, moved, x + 5, y + 5, x + 25, y + 25, 10)));
      steps.push_back(unit(cover.what, BoxUnit(cover.code, 0, top, x + cover.dx1, y + cover.dy1,
                                               x + 60 + cover.dx2, y + 40 + cover.dy2, 1, 1, 0)));
      steps.push_back(unit("on the cover", BoxUnit(4, 0, on, x + 20, y + 10, x + 30, y + 20, 6, 1, 0)));
      steps.push_back(unit("colour under", ChangeUnit(11, 0, under, 3)));
      steps.push_back(unit("colour on it", ChangeUnit(11, 0, on, 4)));
      steps.push_back(unit("move out", MoveUnit(0, moved, 50, 30)));
      steps.push_back(unit("delete the cover", UnitOf(36, KIND_REMOVE, top, 1, 0)));
      steps.push_back(unit("colour under", ChangeUnit(11, 0, under, 8)));
    }
  }
  Compare(steps, "covers");
}
