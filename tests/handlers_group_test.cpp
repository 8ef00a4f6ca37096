// Groups on the receiver's window, read back from the window and the
// backing pixmap: a group made by a unit and one read from a file are
// copied, moved, raised, lowered and deleted as one; hostile groups that
// name members again and again, nest them, or would hold themselves, cost
// what their distinct objects cost and leave the window answering. A member
// deleted out of its group stays deleted through the group's copy, undo
// and dissolve; a group unit draws what it shows; a written document reads
// back as the page showed.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "objects/DrawContext.h"
#include "objects/GroupObject.h"
#include "tests/harness/DocumentUnits.h"
#include "tests/harness/HandlerDocument.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/ReceiverArea.h"
#include "tests/harness/ReceiverDrawTest.h"
#include "tests/harness/Units.h"

namespace {

constexpr int kRed = 1, kGreen = 2, kBlue = 4, kWhite = 7;

MessageRecord MoveUnit(int n, int dx, int dy) { return ShiftUnit(3, 0, n, dx, dy); }
MessageRecord CopyUnit(int n, int copy, int dx, int dy) { return ShiftUnit(99, 0, n, dx, dy, copy); }
MessageRecord DeleteUnit(int n) { return UnitOf(36, KIND_REMOVE, n, 1, 0); }

// A document unit for a file of these contents in a directory of its own.
void LoadFile(const std::string& contents) { LoadDocumentText(contents, "groupdraw"); }

class GroupPixels : public ReceiverDrawTest {
 protected:
  // The palette index of the pixel, or -1; the window and the pixmap must
  // agree.
  int Colour(int x, int y) {
    XSync(display_, False);
    const unsigned long shown = PixelAt(display_, window_, x, y);
    EXPECT_EQ(shown, PixelAt(display_, BackingPixmap, x, y)) << x << "," << y;
    for (int i : {kRed, kGreen, kBlue, kWhite})
      if (PixelTable[i] == shown) return i;
    return -1;
  }
  // The colours at the points, then the same after a whole redraw.
  void ExpectColours(const std::vector<std::vector<int>>& points, const std::string& step) {
    for (int pass = 0; pass < 2; ++pass) {
      for (const std::vector<int>& p : points)
        EXPECT_EQ(Colour(p[0], p[1]), p[2]) << step << " at " << p[0] << "," << p[1]
                                            << (pass ? " after a whole redraw" : "");
      SendUnit(UnitOf(36, KIND_POINTER_OFF, 0, 0, 0));
    }
  }
  int GroupCount(int n) {
    DrawObject* found = Find(n);
    GroupObject* group = found ? dynamic_cast<GroupObject*>(found) : nullptr;
    return group ? group->count : -1;
  }
};

// Blue at the bottom, then the group of red and green over it; red
// (100..200) overlaps blue (0..140) and green (150..250) overlaps red.
struct GroupSource {
  const char* name;
  std::function<int(GroupPixels*)> build;  // gives the group's number
};

TEST_F(GroupPixels, GroupsCopyMoveRaiseLowerAndDeleteAsOne) {
  const std::vector<GroupSource> sources = {
      {"made by a unit",
       [](GroupPixels*) {
         SendUnit(FilledRectUnit(0, 3, 0, 0, 140, 140, kBlue));
         SendUnit(FilledRectUnit(0, 1, 100, 100, 200, 200, kRed));
         SendUnit(FilledRectUnit(0, 2, 150, 150, 250, 250, kGreen));
         SendUnit(GroupUnit(0, 10, {1, 2}));
         return 10;
       }},
      {"read from a file",
       [](GroupPixels*) {
         // Numbered on reading: blue 0, the group 1, red 2, green 3.
         LoadFile(
             "<DOC>\n<PAGE backg=7 name=\"P\">\n<LAYER orient=bottomleft>\n"
             "<FILLEDRECT x=0 y=0 width=140 height=140 fcolor=4 position=1></FILLEDRECT>\n"
             "<GROUP count=2>\n"
             "<FILLEDRECT x=100 y=100 width=100 height=100 fcolor=1 position=2></FILLEDRECT>\n"
             "<FILLEDRECT x=150 y=150 width=100 height=100 fcolor=2 position=3></FILLEDRECT>\n"
             "</GROUP>\n</LAYER>\n</PAGE>\n</DOC>\n");
         return 1;
       }},
  };
  for (const GroupSource& source : sources) {
    SCOPED_TRACE(source.name);
    Reset();
    ShowFirstPage();
    const int group = source.build(this);
    ExpectColours({{120, 120, kRed}, {175, 175, kGreen}, {50, 50, kBlue}}, "built");

    SendUnit(ChangeUnit(2, 0, group));
    ExpectColours({{120, 120, kBlue}, {175, 175, kGreen}, {230, 230, kGreen}}, "lowered");
    SendUnit(ChangeUnit(1, 0, group));
    ExpectColours({{120, 120, kRed}, {175, 175, kGreen}}, "raised");

    // The copy, 400 to the right, with the members' own stacking.
    SendUnit(CopyUnit(group, 50, 400, 0));
    ExpectColours({{520, 120, kRed}, {575, 175, kGreen}, {630, 230, kGreen}, {120, 120, kRed}},
                  "copied");
    SendUnit(MoveUnit(50, 0, 400));
    ExpectColours({{520, 120, kWhite}, {520, 520, kRed}, {575, 575, kGreen}, {175, 175, kGreen}},
                  "copy moved");
    // Back over the original, on top of it as a new object is; then under
    // it: the copy stacks as one.
    SendUnit(MoveUnit(50, -300, -300));
    ExpectColours({{225, 225, kRed}, {275, 275, kGreen}, {240, 240, kRed}}, "copy over");
    SendUnit(ChangeUnit(2, 0, 50));
    ExpectColours({{225, 225, kGreen}, {275, 275, kGreen}, {120, 120, kRed}}, "copy lowered");
    SendUnit(DeleteUnit(50));
    ExpectColours({{260, 260, kWhite}, {275, 275, kWhite}, {225, 225, kGreen}}, "copy deleted");
  }
}

// Hostile groups: one member named many times, groups of repeated groups
// nested, a copy of the nest, and groups that would hold themselves.
TEST_F(GroupPixels, EachObjectUnderAGroupCountsOnce) {
  SendUnit(FilledRectUnit(0, 1, 100, 100, 150, 150, kRed));
  std::vector<int> repeated(500, 1);
  MessageRecord many = UnitOf(4048, KIND_OBJECT, 2, 10, 0);
  many.PutWord(36, 1);
  many.PutWord(40, 1);
  many.PutWord(44, static_cast<int>(repeated.size()));
  for (size_t i = 0; i < repeated.size(); ++i) many.PutWord(52 + 8 * static_cast<int>(i), 1);
  SendUnit(many);
  EXPECT_EQ(GroupCount(2), 1) << "one member named 500 times";

  // Three levels of groups that each name the one below three times:
  // a move of 10 moves the rectangle 10, not 3 x 3 x 10.
  SendUnit(GroupUnit(0, 3, {1, 1, 1}));
  SendUnit(GroupUnit(0, 4, {3, 3, 3}));
  SendUnit(GroupUnit(0, 5, {4, 4, 4}));
  EXPECT_EQ((std::vector<int>{GroupCount(3), GroupCount(4), GroupCount(5)}),
            (std::vector<int>{1, 1, 1}));
  SendUnit(MoveUnit(4, 10, 0));
  EXPECT_EQ(Find(1)->x, 110);
  ExpectColours({{105, 125, kWhite}, {115, 125, kRed}, {155, 125, kRed}, {165, 125, kWhite}},
                "moved through a 3 x 3 nest");

  // Shared below the top: group 6 holds group 3 and, again, the rectangle.
  SendUnit(GroupUnit(0, 6, {3, 1}));
  SendUnit(MoveUnit(6, 0, 10));
  EXPECT_EQ(Find(1)->y, 110);

  // A copy of the nest copies each object once.
  const size_t before = DisplayNumbers().size();
  SendUnit(CopyUnit(6, 60, 300, 0));
  EXPECT_EQ(DisplayNumbers().size(), before + 3) << "the rectangle, group 3 and group 6";
  ExpectColours({{415, 135, kRed}, {465, 135, kWhite}}, "the copy of the nest");
  SendUnit(CopyUnit(5, 61, 0, 300));
  EXPECT_EQ(DisplayNumbers().size(), before + 3 + 4) << "the rectangle and groups 3, 4 and 5";

  // Groups that would hold themselves are not made: 7 naming the
  // rectangle 7, and 5 again over the group 8 that holds the first 5.
  SendUnit(FilledRectUnit(0, 7, 600, 600, 650, 650, kBlue));
  SendUnit(GroupUnit(0, 7, {7}));
  SendUnit(GroupUnit(0, 8, {5}));
  SendUnit(GroupUnit(0, 5, {8}));
  const std::vector<int> layer = LayerNumbers();
  EXPECT_EQ(std::count(layer.begin(), layer.end(), 7), 1);
  EXPECT_EQ(std::count(layer.begin(), layer.end(), 5), 1);
  EXPECT_EQ(Find(7)->selection, 0) << "not left marked for a group";

  // The window still answers: a new rectangle is drawn.
  SendUnit(FilledRectUnit(0, 9, 800, 800, 850, 850, kGreen));
  ExpectColours({{825, 825, kGreen}}, "a later unit");
}

// Red 11 and green 12 in group 10, blue 13 beside them; then a delete
// unit for 11 alone.
void RedGreenGroupWithRedDeleted() {
  SendUnit(FilledRectUnit(0, 11, 100, 100, 200, 200, kRed));
  SendUnit(FilledRectUnit(0, 12, 300, 100, 400, 200, kGreen));
  SendUnit(FilledRectUnit(0, 13, 500, 100, 600, 200, kBlue));
  SendUnit(GroupUnit(0, 10, {11, 12}));
  SendUnit(DeleteUnit(11));
}
// A creation unit with a deleted number undoes that deletion.
MessageRecord UndoUnit(int n) { return FilledRectUnit(0, n, 10, 10, 20, 20, kBlue); }

struct GroupCase {
  const char* name;
  std::function<void()> units;
  std::vector<std::vector<int>> points;  // x, y, colour, live and after a whole redraw
};

// A member deleted out of its group stays deleted through whatever the
// group goes through, until its own undo.
TEST_F(GroupPixels, AMemberDeletedOutOfItsGroupStaysDeleted) {
  const std::vector<GroupCase> cases = {
      {"a copy of the group holds no copy of it",
       [] { SendUnit(CopyUnit(10, 50, 0, 300)); },
       {{150, 450, kWhite}, {350, 450, kGreen}, {150, 150, kWhite}, {350, 150, kGreen}}},
      {"a copy of that copy neither",
       [] {
         SendUnit(CopyUnit(10, 50, 0, 300));
         SendUnit(CopyUnit(50, 51, 600, 0));
       },
       {{750, 450, kWhite}, {950, 450, kGreen}, {150, 450, kWhite}}},
      {"the group deleted and undone",
       [] {
         SendUnit(DeleteUnit(10));
         SendUnit(UndoUnit(10));
       },
       {{150, 150, kWhite}, {350, 150, kGreen}}},
      {"the group dissolved", [] { SendUnit(ChangeUnit(18, 0, 10)); },
       {{150, 150, kWhite}, {350, 150, kGreen}, {550, 150, kBlue}}},
      {"an outer group deleted and undone",
       [] {
         SendUnit(GroupUnit(0, 20, {10, 13}));
         SendUnit(DeleteUnit(20));
         SendUnit(UndoUnit(20));
       },
       {{150, 150, kWhite}, {350, 150, kGreen}, {550, 150, kBlue}}},
      {"a new group naming it",
       [] { SendUnit(GroupUnit(0, 30, {11, 13})); },
       {{150, 150, kWhite}, {550, 150, kBlue}}},
      {"its own undo after the group's undo shows it",
       [] {
         SendUnit(DeleteUnit(10));
         SendUnit(UndoUnit(10));
         SendUnit(UndoUnit(11));
       },
       {{150, 150, kRed}, {350, 150, kGreen}}},
      {"its own undo after the dissolve shows it",
       [] {
         SendUnit(ChangeUnit(18, 0, 10));
         SendUnit(UndoUnit(11));
       },
       {{150, 150, kRed}, {350, 150, kGreen}}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ShowFirstPage();
    RedGreenGroupWithRedDeleted();
    ExpectColours({{150, 150, kWhite}, {350, 150, kGreen}}, "deleted");
    c.units();
    ExpectColours(c.points, c.name);
  }
}

// A page of red 0 and green 1 on its page, blue 2 on an overlay page that
// is not shown.
void LoadPageWithHiddenOverlay() {
  LoadFile(
      "<DOC>\n<PAGE backg=7 name=\"P\">\n<LAYER orient=bottomleft>\n"
      "<FILLEDRECT x=100 y=100 width=100 height=100 fcolor=1 position=1></FILLEDRECT>\n"
      "<FILLEDRECT x=300 y=100 width=100 height=100 fcolor=2 position=2></FILLEDRECT>\n"
      "</LAYER>\n<DOC orient=bottomleft>\n<PAGE backg=7 resistant=0 name=\"preview\">\n"
      "<LAYER orient=bottomleft>\n"
      "<FILLEDRECT x=500 y=100 width=100 height=100 fcolor=4 position=3></FILLEDRECT>\n"
      "</LAYER>\n</PAGE>\n</DOC>\n</PAGE>\n</DOC>\n");
}

// A group unit that shows what was hidden draws it at once: the window
// equals a whole redraw right after the unit.
TEST_F(GroupPixels, AGroupUnitDrawsWhatItShows) {
  const std::vector<GroupCase> cases = {
      {"a member of a deleted group",
       [] {
         SendUnit(FilledRectUnit(0, 11, 100, 100, 200, 200, kRed));
         SendUnit(FilledRectUnit(0, 12, 300, 100, 400, 200, kGreen));
         SendUnit(GroupUnit(0, 10, {11, 12}));
         SendUnit(DeleteUnit(10));
         SendUnit(GroupUnit(0, 30, {11}));
       },
       {{150, 150, kRed}, {350, 150, kWhite}}},
      {"the members of a group in a deleted group, dissolved",
       [] {
         SendUnit(FilledRectUnit(0, 11, 100, 100, 200, 200, kRed));
         SendUnit(FilledRectUnit(0, 12, 300, 100, 400, 200, kGreen));
         SendUnit(FilledRectUnit(0, 13, 500, 100, 600, 200, kBlue));
         SendUnit(GroupUnit(0, 10, {11, 12}));
         SendUnit(GroupUnit(0, 20, {10, 13}));
         SendUnit(DeleteUnit(20));
         SendUnit(ChangeUnit(18, 0, 10));
       },
       {{150, 150, kRed}, {350, 150, kGreen}, {550, 150, kWhite}}},
      {"an object of an overlay page not shown",
       [] {
         LoadPageWithHiddenOverlay();
         SendUnit(GroupUnit(0, 30, {2, 0}));
       },
       {{150, 150, kRed}, {350, 150, kGreen}, {550, 150, kBlue}}},
      {"an object of an overlay page not shown, in a copy",
       [] {
         LoadPageWithHiddenOverlay();
         SendUnit(GroupUnit(0, 30, {2}));
         SendUnit(CopyUnit(30, 31, 0, 300));
       },
       {{550, 150, kBlue}, {550, 450, kBlue}}},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ShowFirstPage();
    c.units();
    // Live first: ExpectColours reads the window before its whole redraw.
    ExpectColours(c.points, c.name);
  }
}

struct RoundTrip {
  const char* name;
  std::function<void()> units;
  std::vector<int> overlaysShown;        // shown again after reading: they come back hidden
  std::vector<std::vector<int>> points;  // x, y, colour, before writing and after reading
};

// Written and read back, the page shows what it showed: what a deletion
// hides is not written.
TEST_F(GroupPixels, AWrittenDocumentReadsBackAsThePageShowed) {
  auto redGreenBlue = [] {
    SendUnit(FilledRectUnit(0, 11, 100, 100, 200, 200, kRed));
    SendUnit(FilledRectUnit(0, 12, 300, 100, 400, 200, kGreen));
    SendUnit(FilledRectUnit(0, 13, 500, 100, 600, 200, kBlue));
    SendUnit(GroupUnit(0, 10, {11, 12}));
  };
  const std::vector<RoundTrip> cases = {
      {"a deleted group",
       [&] {
         redGreenBlue();
         SendUnit(DeleteUnit(10));
       },
       {},
       {{150, 150, kWhite}, {350, 150, kWhite}, {550, 150, kBlue}}},
      {"a deleted outer group",
       [&] {
         redGreenBlue();
         SendUnit(GroupUnit(0, 20, {10, 13}));
         SendUnit(DeleteUnit(20));
       },
       {},
       {{150, 150, kWhite}, {350, 150, kWhite}, {550, 150, kWhite}}},
      {"a member deleted out of its group",
       [&] {
         redGreenBlue();
         SendUnit(DeleteUnit(11));
       },
       {},
       {{150, 150, kWhite}, {350, 150, kGreen}}},
      {"a member deleted out of a group then deleted, the group undone",
       [&] {
         redGreenBlue();
         SendUnit(DeleteUnit(11));
         SendUnit(DeleteUnit(10));
         SendUnit(UndoUnit(10));
       },
       {},
       {{150, 150, kWhite}, {350, 150, kGreen}}},
      {"a deleted group holding an overlay page's object",
       [] {
         LoadPageWithHiddenOverlay();
         SendUnit(UnitOf(36, KIND_PAGE_COMMAND, 0, 23, 0));  // shown
         SendUnit(GroupUnit(0, 30, {2, 0}));
         SendUnit(DeleteUnit(30));
       },
       {0},
       {{150, 150, kWhite}, {350, 150, kGreen}, {550, 150, kWhite}}},
      {"group members taken by a filled polygon",
       [&] {
         redGreenBlue();
         // The triangle (100, 100), (200, 200), (400, 200), off the probes.
         SendUnit(PointListUnit(18, 0, 40, kBlue, 1, 11, 12));
       },
       {},
       {{120, 180, kWhite}, {350, 120, kWhite}, {300, 195, kBlue}, {550, 150, kBlue}}},
      {"a dissolved group, whose members stay",
       [&] {
         redGreenBlue();
         SendUnit(ChangeUnit(18, 0, 10));
       },
       {},
       {{150, 150, kRed}, {350, 150, kGreen}, {550, 150, kBlue}}},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ShowFirstPage();
    c.units();
    ExpectColours(c.points, "before writing");
    const std::string written = WrittenDocument();
    LoadFile(written);
    for (int overlay : c.overlaysShown)
      SendUnit(UnitOf(36, KIND_PAGE_COMMAND, overlay, 23, 0));
    ExpectColours(c.points, "read back from:\n" + written);
  }
}

}  // namespace
