// What lives and what shows, over seeded streams of units on a document
// with overlay pages and a template: groups of groups, copies of copies,
// deletes, undos, dissolves, point-list units whose ranges cover grouped
// and overlay objects, and overlay pages shown and hidden. After every unit
// the window must equal a whole redraw of the page; at the end the document
// is written and read back and must show what the page showed, and nothing
// the page draws may be left held by nothing, which no release finds. Under
// AddressSanitizer an object freed while anything still holds it is
// reported at its next use.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/DisplayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLife.h"
#include "receiver/PageDisplay.h"
#include "tests/harness/DocumentUnits.h"
#include "tests/harness/PageGrabber.h"
#include "tests/harness/ReceiverDrawTest.h"
#include "tests/harness/Units.h"

namespace {

std::string Rect(int x, int y, int w, int h, int colour, int position) {
  return "<FILLEDRECT x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " width=" + std::to_string(w) + " height=" + std::to_string(h) +
         " fcolor=" + std::to_string(colour) + " position=" + std::to_string(position) +
         "></FILLEDRECT>\n";
}

// Numbered on reading: the page's objects from 0 in layer order, each
// group before its members (rectangle 0, group 1 of 2 and 3, group 4 of
// group 5 of 6 and of 7, rectangle 8), then the overlay pages' (9 and 10
// on overlay 0, group 11 of 12 and 13 on overlay 1), which are hidden.
std::string StartingDocument() {
  return "<DOC>\n<TEMPLATE name=\"Template00\">\n" + Rect(0, 600, 1280, 80, 6, 1) +
         "</TEMPLATE>\n<PAGE backg=7 name=\"P\" template=\"Template00\">\n"
         "<LAYER orient=bottomleft>\n" +
         Rect(40, 40, 120, 90, 1, 1) + "<GROUP count=2>\n" + Rect(200, 60, 80, 80, 2, 2) +
         Rect(250, 100, 80, 60, 3, 3) + "</GROUP>\n<GROUP count=2>\n<GROUP count=1>\n" +
         Rect(400, 300, 90, 90, 4, 4) + "</GROUP>\n" + Rect(450, 350, 100, 50, 5, 5) +
         "</GROUP>\n" + Rect(700, 200, 150, 150, 8, 6) +
         "</LAYER>\n<DOC orient=bottomleft>\n<PAGE backg=7 resistant=0 name=\"preview\">\n"
         "<LAYER orient=bottomleft>\n" +
         Rect(100, 500, 200, 60, 9, 7) + Rect(180, 520, 60, 160, 10, 8) +
         "</LAYER>\n</PAGE>\n<PAGE backg=7 resistant=0 name=\"preview\">\n"
         "<LAYER orient=bottomleft>\n<GROUP count=2>\n" +
         Rect(900, 500, 120, 120, 11, 9) + Rect(960, 560, 120, 40, 12, 10) +
         "</GROUP>\n</LAYER>\n</PAGE>\n</DOC>\n</PAGE>\n</DOC>\n";
}
constexpr int kStartingNumbers = 14;
constexpr int kFirstOverlayNumber = 9;
constexpr int kOverlays = 2;

MessageRecord OverlayUnit(int overlay, bool show) {
  return UnitOf(36, KIND_PAGE_COMMAND, overlay, show ? 23 : 24, 0);
}

struct Step {
  std::string what;
  MessageRecord unit;
  // Freehand strokes and polylines are drawn at the next redraw: their
  // segments are on the window already.
  bool drawnLater = false;
};

// Units on page 0 over the numbers there are, new ones and old ones alike.
class LifeStream {
 public:
  explicit LifeStream(unsigned seed) : random_(seed) {
    for (int n = 0; n < kStartingNumbers; ++n) numbers_.push_back(n);
  }

  std::vector<Step> Make(int length) {
    std::vector<Step> steps;
    while (static_cast<int>(steps.size()) < length) Add(steps);
    return steps;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  int Any() { return numbers_[Pick(static_cast<int>(numbers_.size()))]; }
  int New() {
    numbers_.push_back(next_);
    return next_++;
  }
  int PointListCode() {
    const int codes[] = {9, 18, 20};
    return codes[Pick(3)];
  }
  void PointList(std::vector<Step>& steps, int first, int last) {
    const int code = PointListCode();
    steps.push_back({"point list " + std::to_string(code) + " over " + std::to_string(first) +
                         ".." + std::to_string(last),
                     PointListUnit(code, 0, New(), Pick(16), Between(0, 4), first, last),
                     code != 18});
  }

  void Add(std::vector<Step>& steps) {
    const int roll = Pick(100);
    if (roll < 16) {
      const int x = Between(0, 1100), y = Between(0, 900);
      const int n = New();
      steps.push_back({"rect " + std::to_string(n),
                       FilledRectUnit(0, n, x, y, x + Between(10, 200), y + Between(10, 150),
                                      Pick(16))});
    } else if (roll < 21) {
      // Segments and the point list made of them.
      const int first = next_;
      int x = Between(100, 1100), y = Between(100, 900);
      for (int i = 0, k = Between(2, 5); i < k; ++i) {
        const int nx = x + Between(-100, 100), ny = y + Between(-100, 100);
        steps.push_back({"segment", LineUnit(0, New(), x, y, nx, ny, Pick(16), 1)});
        x = nx;
        y = ny;
      }
      PointList(steps, first, next_ - 1);
    } else if (roll < 32) {
      // Over grouped, copied and overlay objects alike; often over those
      // the document brought.
      const int first = Pick(3) == 0 ? Pick(kStartingNumbers) : Any();
      PointList(steps, first, first + Between(0, 8));
    } else if (roll < 44) {
      std::vector<int> members;
      for (int i = 0, k = Between(1, 4); i < k; ++i) members.push_back(Any());
      // Often with an object of an overlay page, shown or not.
      if (Pick(2) == 0) members.push_back(Between(kFirstOverlayNumber, kStartingNumbers - 1));
      MessageRecord r = UnitOf(4048, KIND_OBJECT, 0, 10, 0);
      r.PutWord(36, 1);
      r.PutWord(40, 1);
      r.PutWord(44, static_cast<int>(members.size()));
      for (size_t i = 0; i < members.size(); ++i)
        r.PutWord(52 + 8 * static_cast<int>(i), members[i]);
      const int n = New();
      groups_.push_back(n);
      r.PutWord(MSG_NUMBER, n);
      steps.push_back({"group " + std::to_string(n), r});
    } else if (roll < 54) {
      const int of = Any(), n = New();
      steps.push_back({"copy " + std::to_string(n) + " of " + std::to_string(of),
                       ShiftUnit(99, 0, of, Between(-150, 150), Between(-150, 150), n)});
    } else if (roll < 66) {
      const int n = Any();
      deleted_.push_back(n);
      steps.push_back({"delete " + std::to_string(n), UnitOf(36, KIND_REMOVE, n, 1, 0)});
    } else if (roll < 74) {
      // A creation unit with a deleted number undoes the deletion.
      const int n = deleted_.empty() ? Any() : deleted_[Pick(static_cast<int>(deleted_.size()))];
      steps.push_back({"undo " + std::to_string(n), FilledRectUnit(0, n, 10, 10, 30, 30, 1)});
    } else if (roll < 80) {
      // Mostly a group there is, which puts its members into the layer.
      const int n = groups_.empty() || Pick(4) == 0 ? Any()
                                                     : groups_[Pick(static_cast<int>(groups_.size()))];
      steps.push_back({"dissolve " + std::to_string(n), ChangeUnit(18, 0, n)});
    } else if (roll < 88) {
      const int overlay = Pick(kOverlays);
      const bool show = Pick(2) == 0;
      steps.push_back({std::string(show ? "show" : "hide") + " overlay " + std::to_string(overlay),
                       OverlayUnit(overlay, show)});
    } else if (roll < 94) {
      steps.push_back({"move", ShiftUnit(3, 0, Any(), Between(-100, 100), Between(-100, 100))});
    } else if (roll < 97) {
      steps.push_back({"raise or lower", ChangeUnit(1 + Pick(2), 0, Any())});
    } else {
      steps.push_back({"colour", ChangeUnit(11, 0, Any(), Pick(16))});
    }
  }

  std::mt19937 random_;
  int next_ = 100;
  std::vector<int> numbers_, deleted_, groups_;
};

// What the current page draws, bottom first: for a failure's message.
std::string ShownObjects() {
  std::string shown;
  for (DisplayNode* node = TheDocument->CurrentPage()->displayList->first; node;
       node = node->next) {
    DrawObject* object = node->object;
    if (!object->visible || object->GetType() == TYPE_GROUP) continue;
    shown += std::to_string(object->GetType()) + " " + std::to_string(object->x) + "," +
             std::to_string(object->y) + " " + std::to_string(object->width) + "x" +
             std::to_string(object->height) + "\n";
  }
  return shown;
}

class ObjectLife : public GrabbingDrawTest {
 protected:
  uint64_t WindowHash() {
    XSync(display_, False);
    return grabber_->HashOf(window_);
  }
  Picture WindowPicture() {
    XSync(display_, False);
    return grabber_->Grab(window_);
  }
  // The window against a whole redraw of the page, which it then shows.
  bool MatchesWholeRedraw(const std::string& after) {
    const uint64_t live = WindowHash();
    RedrawPage(TheDocument->CurrentPage());
    if (WindowHash() == live) return true;
    ADD_FAILURE() << "after " << after << ", the window differs from a whole redraw";
    return false;
  }
  // Nothing the page draws is held by nothing: such an object could never
  // be freed (the pieces of a group copy whose group a stroke freed).
  bool NothingOrphaned(const std::string& after) {
    for (DisplayNode* node = TheDocument->CurrentPage()->displayList->first; node;
         node = node->next)
      if (!ObjectHeld(TheDocument, node->object)) {
        ADD_FAILURE() << "after " << after << ", object " << node->object->number
                      << " is held by nothing";
        return false;
      }
    return true;
  }
  // Every overlay page shown, so that the page read back, whose overlay
  // pages come back hidden, can be shown alike.
  void ShowOverlays() {
    for (int overlay = 0; overlay < kOverlays; ++overlay) SendUnit(OverlayUnit(overlay, true));
  }

  void Run(unsigned seed, int length) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Reset();
    ShowFirstPage();
    ASSERT_NO_FATAL_FAILURE(LoadDocumentText(StartingDocument(), "lifetime"));
    LifeStream stream(seed);
    for (const Step& step : stream.Make(length)) {
      SendUnit(step.unit);
      if (!NothingOrphaned(step.what)) return;
      if (step.drawnLater) RedrawPage(TheDocument->CurrentPage());
      else if (!MatchesWholeRedraw(step.what)) return;
    }
    ShowOverlays();
    const Picture shown = WindowPicture();
    const std::string objects = ShownObjects();
    const std::string written = WrittenDocument();
    ASSERT_NO_FATAL_FAILURE(LoadDocumentText(written, "lifetime"));
    ShowOverlays();
    const Picture read = WindowPicture();
    EXPECT_TRUE(read.pixels == shown.pixels)
        << "read back, " << FirstDifference(shown, read) << ", from:\n" << written
        << "the page showed:\n" << objects << "and shows:\n" << ShownObjects();
  }
};

// An overlay object grouped with a page object, the group dissolved (which
// puts the object into the page's layer too) and a stroke over its number:
// the overlay page, not shown, still holds it, so it stays, hidden, and is
// found again; showing the overlay page leaves it hidden, as the stroke took it.
TEST_F(ObjectLife, AStrokeLeavesWhatAnOverlayPageHolds) {
  ASSERT_NO_FATAL_FAILURE(LoadDocumentText(StartingDocument(), "lifetime"));
  SendUnit(GroupUnit(0, 100, {kFirstOverlayNumber, 0}));
  SendUnit(ChangeUnit(18, 0, 100));
  SendUnit(PointListUnit(9, 0, 101, 1, 1, kFirstOverlayNumber, kFirstOverlayNumber));
  DrawObject* object = Find(kFirstOverlayNumber);
  ASSERT_NE(object, nullptr) << "the overlay page's object went";
  EXPECT_TRUE(ObjectHeld(TheDocument, object));
  SendUnit(OverlayUnit(0, true));
  EXPECT_EQ(Find(kFirstOverlayNumber), object);
  EXPECT_EQ(object->visible, 0) << "the stroke took it";
  EXPECT_TRUE(Find(kFirstOverlayNumber + 1)->visible) << "the rest of the overlay page shows";
  SendUnit(OverlayUnit(0, false));
  EXPECT_TRUE(NothingOrphaned("the overlay page hidden again"));
}

TEST_F(ObjectLife, SeededStreamsKeepWhatIsHeldAndShowWhatIsShown) {
  for (unsigned seed = 1; seed <= 8; ++seed) Run(seed, 150);
}

}  // namespace
