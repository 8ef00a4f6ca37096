#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/DisplayIndex.h"
#include "document/DisplayList.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "tests/harness/TestShapes.h"

namespace {

class DisplayListTest : public StandInTest {
 protected:
  // A box numbered n, placed at position p (0: unplaced).
  TestBox* Placed(int n, int p) {
    TestBox* box = Box(n);
    box->position = p;
    return box;
  }
  // Numbers from bottom to top, each with its position: "1@1 2@2".
  static std::string Stack(const DisplayList& list) {
    std::string out;
    for (DisplayNode* node = list.first; node; node = node->next) {
      if (node->prev) {
        EXPECT_EQ(node->prev->next, node);
      }
      if (!out.empty()) out += " ";
      out += std::to_string(node->object->number) + "@" + std::to_string(node->object->position);
    }
    return out;
  }
  static void Move(DisplayList& list, const std::string& move, DrawObject* object) {
    if (move == "raise") list.Raise(object);
    if (move == "lower") list.Lower(object);
    if (move == "top") list.ToTop(object);
    if (move == "bottom") list.ToBottom(object);
  }
};

TEST_F(DisplayListTest, UnplacedObjectsGoOnTopInOrder) {
  DisplayList list;
  list.Insert(Box(1));
  list.Insert(Box(2));
  list.Insert(Box(3));
  EXPECT_EQ(Stack(list), "1@1 2@2 3@3");
  EXPECT_EQ(list.lastPosition, 3);
  EXPECT_EQ(list.Count(), 3);
  list.DrawAll(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 2, 3}));
}

TEST_F(DisplayListTest, PlacedObjectsGoByTheirPosition) {
  struct Case {
    std::vector<int> positions;
    std::string stack;
    int lastPosition;
  } cases[] = {
      {{1, 2, 3, 2}, "1@1 2@2 4@2 3@3", 3},  // above the equal ones
      {{5, 6, 1}, "3@1 1@5 2@6", 6},          // below all: the bottom
      {{1, 2, 9}, "1@1 2@2 3@9", 9},          // above all: sets lastPosition
      {{4, 0, 2}, "3@2 1@4 2@5", 5},          // unplaced: lastPosition + 1
  };
  for (const Case& c : cases) {
    DisplayList list;
    int n = 0;
    for (int p : c.positions) list.Insert(Placed(++n, p));
    EXPECT_EQ(Stack(list), c.stack);
    EXPECT_EQ(list.lastPosition, c.lastPosition);
  }
}

TEST_F(DisplayListTest, RenumberKeepsLastPosition) {
  DisplayList list;
  list.Insert(Placed(1, 5));
  list.Insert(Placed(2, 1));
  list.lastPosition = 1;
  list.Renumber();
  EXPECT_EQ(Stack(list), "2@1 1@2");
  EXPECT_EQ(list.lastPosition, 1);
  list.Insert(Box(3));
  EXPECT_EQ(Stack(list), "2@1 1@2 3@2") << "unplaced: still on top, at lastPosition + 1";
}

// After Renumber with a low lastPosition the positions stop ascending; a move
// to an end still gives each place's position to the object moving into it.
TEST_F(DisplayListTest, RaiseLowerAndMovesToTheEnds) {
  struct Case {
    const char* move;
    int object;
    std::string stack;
    bool stopsAscending = false;  // from 1@1 2@2 3@3 4@1
  } cases[] = {
      {"raise", 2, "1@1 3@2 2@3 4@4"}, {"lower", 2, "2@1 1@2 3@3 4@4"},
      {"top", 1, "2@1 3@2 4@3 1@4"},   {"bottom", 4, "4@1 1@2 2@3 3@4"},
      {"top", 4, "1@1 2@2 3@3 4@4"},   {"raise", 4, "1@1 2@2 3@3 4@4"},
      {"lower", 1, "1@1 2@2 3@3 4@4"}, {"bottom", 1, "1@1 2@2 3@3 4@4"},
      {"top", 99, "1@1 2@2 3@3 4@4"},  {"raise", 99, "1@1 2@2 3@3 4@4"},
      {"top", 1, "2@1 3@2 4@3 1@1", true},    {"bottom", 4, "4@1 1@2 2@3 3@1", true},
      {"top", 3, "1@1 2@2 4@3 3@1", true},    {"bottom", 3, "3@1 1@2 2@3 4@1", true},
      {"raise", 3, "1@1 2@2 4@3 3@1", true},
  };
  for (const Case& c : cases) {
    boxes.clear();
    DisplayList list;
    for (int n = 1; n <= 4; ++n) {
      if (n == 4 && c.stopsAscending) {
        list.lastPosition = 0;
        list.Renumber();  // the next unplaced object goes on top at 1
      }
      list.Insert(Box(n));
    }
    TestBox* stranger = Box(99);
    DrawObject* object = c.object == 99 ? stranger : boxes[c.object - 1].get();
    Move(list, c.move, object);
    EXPECT_EQ(Stack(list), c.stack) << c.move << " " << c.object;
    EXPECT_EQ(stranger->position, 0);
  }
}

TEST_F(DisplayListTest, DrawAllSkipsHiddenObjectsAndGroups) {
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  TestBox* c = Box(3);
  TestGroup group({a, b}, 10);
  DisplayList list;
  list.Insert(a);
  list.Insert(b);
  list.Insert(&group);
  list.Insert(c);
  c->Hide();
  group.visible = 0;  // a hidden group whose members are visible
  list.DrawAll(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 2}));

  DrawLog().clear();
  a->selection = 1;  // a group member marked selected by hand
  c->selection = 1;  // hidden: no shape, no handles
  b->selection = 0;
  list.DrawShapes(0, 0, 1.0f);
  list.DrawHandles(1.0f);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1001, 2001}));

  a->selection = -1;
  list.SelectAll();
  EXPECT_EQ(a->selection, -1);
  EXPECT_EQ(b->selection, 1);
  EXPECT_EQ(group.selection, 1);
}

TEST_F(DisplayListTest, RemoveDestroysOnlyTheLowestNodesObject) {
  DisplayList list;
  TestBox* keep = Box(1);
  TestBox* twice = new TestBox(0, 0, 1, 1, 0, 2);
  list.Insert(keep);
  list.Insert(twice);
  list.Insert(twice);
  int before = Destroyed();
  TestBox stranger(0, 0, 1, 1, 0, 9);
  list.Remove(&stranger);
  EXPECT_EQ(Destroyed(), before);
  list.Remove(twice);
  EXPECT_EQ(Destroyed(), before + 1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.first->object, keep);
  EXPECT_EQ(list.last->object, twice) << "the upper node stays";
}

TEST_F(DisplayListTest, GroupMembersGoInBeforeTheirGroup) {
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  TestBox* c = Box(3);
  TestGroup inner({b, c}, 20);
  TestGroup outer({a, &inner}, 10);
  DisplayList list;
  list.InsertMembers(&outer);
  EXPECT_EQ(Stack(list), "1@1 2@2 3@3 20@4");
  list.InsertMembers(a);  // not a group: nothing
  EXPECT_EQ(list.Count(), 4);
}

TEST_F(DisplayListTest, InsertOverlaysTakesLayerZeroOfEachOverlay) {
  TestBox* a = Placed(1, 3);
  TestBox* b = Placed(2, 1);
  TestBox* c = Box(3);
  TestBox* d = Box(4);
  TestBox* unused = Box(5);
  TestGroup group({b, c}, 10);
  group.position = 2;
  TavoOverlay first(1), second(1), empty(1);
  TavoOverlayList overlays;  // destroys layer 0 of each overlay first
  first.Layer(0)->Add(a);
  first.Layer(0)->Add(&group);
  TavoDrawList* later = new TavoDrawList;  // a second layer is not taken
  later->Add(unused);
  first.Append(later);
  second.Layer(0)->Add(d);
  delete static_cast<TavoDrawList*>(empty.Delete(0));  // an overlay without layers
  overlays.Append(&first)->Append(&empty)->Append(&second);
  DisplayList list;
  list.InsertOverlays(&overlays);
  EXPECT_EQ(Stack(list), "2@1 10@2 1@3 3@4 4@5");
  EXPECT_EQ(unused->position, 0);
  delete later;
}

// Inserts collected between BeginInserts and EndInserts end as inserting
// them one by one does: order, positions and lastPosition, for positions in
// any order, repeated, unplaced among them, on an empty or a filled list.
TEST_F(DisplayListTest, CollectedInsertsEndAsOneByOne) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    DisplayList one, collected;
    int before = static_cast<int>(random() % 4);
    int count = 1 + static_cast<int>(random() % 30);
    int number = 0;
    std::vector<int> positions;
    for (int i = 0; i < before + count; ++i) {
      // Reversed, shuffled and repeated positions; now and then unplaced.
      int p = random() % 5 == 0 ? 0 : static_cast<int>(random() % 12) + 1;
      if (round % 3 == 0) p = before + count - i;
      positions.push_back(p);
    }
    for (int i = 0; i < before + count; ++i) {
      if (i == before) collected.BeginInserts();
      ++number;
      one.Insert(Placed(number, positions[static_cast<size_t>(i)]));
      collected.Insert(Placed(number, positions[static_cast<size_t>(i)]));
    }
    collected.EndInserts();
    EXPECT_EQ(Stack(collected), Stack(one));
    EXPECT_EQ(collected.lastPosition, one.lastPosition);
    ASSERT_NE(collected.last, nullptr);
    EXPECT_EQ(collected.last->next, nullptr);
    EXPECT_EQ(collected.first->prev, nullptr);
  }
}

// A list out of ascending order (after Renumber, an unplaced object lies
// below a higher position) is not collected: each insert is done at once.
TEST_F(DisplayListTest, CollectingNeedsAnAscendingList) {
  DisplayList list;
  list.Insert(Placed(1, 5));
  list.Insert(Placed(2, 9));
  list.Renumber();                // 1@1 2@2, lastPosition 9
  list.lastPosition = 0;          // the next unplaced object gets 1
  list.Insert(Placed(3, 0));      // 1@1 2@2 3@1
  list.BeginInserts();
  list.Insert(Placed(4, 1));
  EXPECT_EQ(Stack(list), "1@1 2@2 3@1 4@1");
  list.EndInserts();
  EXPECT_EQ(Stack(list), "1@1 2@2 3@1 4@1");
}

}  // namespace

namespace {

// The stack as the exchange walk gives it: an object moved to an end changes
// places with every neighbour it passes, one at a time, and each position
// stays with its place.
struct WalkedStack {
  std::vector<int> numbers;  // bottom first
  std::map<int, int> position;
  int lastPosition = 0;

  size_t FromTop(int n) const {
    for (size_t i = numbers.size(); i-- > 0;)
      if (numbers[i] == n) return i;
    return numbers.size();
  }
  void Exchange(size_t a, size_t b) {
    std::swap(position[numbers[a]], position[numbers[b]]);
    std::swap(numbers[a], numbers[b]);
  }
  void Insert(int n, int p) {
    if (p <= 0) {
      position[n] = ++lastPosition;
      numbers.push_back(n);
      return;
    }
    position[n] = p;
    size_t at = numbers.size();
    while (at > 0 && position[numbers[at - 1]] > p) --at;
    numbers.insert(numbers.begin() + static_cast<std::ptrdiff_t>(at), n);
    lastPosition = position[numbers.back()];
  }
  void ToTop(int n) {
    for (size_t i = FromTop(n); i + 1 < numbers.size(); ++i) Exchange(i, i + 1);
  }
  void ToBottom(int n) {
    for (size_t i = FromTop(n); i > 0 && i < numbers.size(); --i) Exchange(i, i - 1);
  }
  void Raise(int n) {
    size_t i = FromTop(n);
    if (i + 1 < numbers.size()) Exchange(i, i + 1);
  }
  void Lower(int n) {
    size_t i = FromTop(n);
    if (i > 0 && i < numbers.size()) Exchange(i, i - 1);
  }
  void Remove(int n) {
    size_t i = FromTop(n);
    if (i < numbers.size()) numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(i));
  }
  void Renumber() {
    int p = 0;
    for (int n : numbers) position[n] = ++p;
  }
  std::string Stack() const {
    std::string out;
    for (int n : numbers) {
      if (!out.empty()) out += " ";
      out += std::to_string(n) + "@" + std::to_string(position.at(n));
    }
    return out;
  }
};

// What a repaint of the whole page draws, as numbers: the order the index
// tells by itself, read without a position, or the list's when it cannot.
std::vector<int> RepaintOrder(DisplayIndex* index, const DisplayList& list) {
  std::vector<DrawObject*> found;
  std::vector<int> numbers;
  if (!index->Collect({PixelBox{0, 0, 100, 100}}, &found))
    for (DisplayNode* node = list.first; node; node = node->next) found.push_back(node->object);
  for (DrawObject* object : found) numbers.push_back(object->number);
  return numbers;
}

}  // namespace

// Mixed moves, inserts, removals and renumbering give the stack, the
// positions and lastPosition that the exchange walk gives, however many
// moves come between two reads; with an index, which finds nodes by itself,
// and without. Renumbering with a low lastPosition leaves positions that do
// not ascend; placed inserts repeat positions.
TEST_F(DisplayListTest, MovesGiveThePositionsOfTheExchangeWalk) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const bool indexed = round % 2 == 1;
    // Placed inserts and low renumbering in half the rounds: positions that
    // repeat or do not ascend make the index give up its order for good.
    const bool mixed = round % 4 >= 2;
    std::vector<TestBox*> alive;
    int number = 0;
    {
      DisplayList list;
      WalkedStack walked;
      DisplayIndex* index = nullptr;
      if (indexed) {
        index = new DisplayIndex(&list, 1.0f);
        list.watcher.reset(index);
      }
      auto pick = [&]() -> int {
        return alive.empty() ? 0 : alive[random() % alive.size()]->number;
      };
      auto insert = [&](int p) {
        TestBox* box = new TestBox(static_cast<int>(random() % 50), static_cast<int>(random() % 50),
                                   10, 10, 1, ++number);
        if (p) box->position = p;
        alive.push_back(box);
        list.Insert(box);
        walked.Insert(number, p);
      };
      for (int i = 0; i < 8; ++i) insert(0);
      int untilRead = 1 + static_cast<int>(random() % 20);
      for (int step = 0; step < 120; ++step) {
        const int n = pick();
        DrawObject* object = nullptr;
        for (TestBox* box : alive)
          if (box->number == n) object = box;
        switch (random() % 12) {
          case 0: case 1: case 2:
            if (object) list.ToTop(object), walked.ToTop(n);
            break;
          case 3: case 4: case 5:
            if (object) list.ToBottom(object), walked.ToBottom(n);
            break;
          case 6:
            if (object) list.Raise(object), walked.Raise(n);
            break;
          case 7:
            if (object) list.Lower(object), walked.Lower(n);
            break;
          case 8:
            if (mixed && random() % 3 == 0)
              insert(1 + static_cast<int>(random() % static_cast<unsigned>(walked.lastPosition + 3)));
            else
              insert(0);
            break;
          case 9:
            if (object && alive.size() > 2) {
              alive.erase(std::find(alive.begin(), alive.end(), object));
              if (random() % 2) list.Remove(object);
              else list.Discard({object});
              walked.Remove(n);
            }
            break;
          case 10: {
            // The next unplaced objects go on top below higher positions.
            const bool lower = mixed && random() % 2 == 0;
            if (lower) list.lastPosition = walked.lastPosition = static_cast<int>(random() % 4);
            if (!lower || random() % 2 == 0) {
              list.Renumber();
              walked.Renumber();
            }
            break;
          }
          default:
            insert(0);
        }
        if (indexed) {
          ASSERT_EQ(RepaintOrder(index, list), walked.numbers) << "step " << step;
        }
        if (--untilRead == 0) {
          untilRead = 1 + static_cast<int>(random() % 20);
          ASSERT_EQ(Stack(list), walked.Stack()) << "step " << step;
          ASSERT_EQ(list.lastPosition, walked.lastPosition) << "step " << step;
        }
      }
      EXPECT_EQ(Stack(list), walked.Stack());
    }
    for (TestBox* box : alive) delete box;
  }
}

// Objects may die while the list still holds them (a document goes before
// its pages' lists): one that dies while the list holds keys settles the
// positions first, so no later read writes to it.
TEST_F(DisplayListTest, AnObjectDyingWhileKeyedSettlesFirst) {
  DisplayList list;
  TestBox* a = new TestBox(0, 0, 1, 1, 0, 1);
  TestBox* b = new TestBox(0, 0, 1, 1, 0, 2);
  TestBox* c = new TestBox(0, 0, 1, 1, 0, 3);
  for (TestBox* box : {a, b, c}) list.Insert(box);
  list.ToTop(a);
  delete b;
  EXPECT_EQ(a->position, 3);
  EXPECT_EQ(c->position, 2);
  list.Discard({a, c});
  EXPECT_EQ(list.first->object, b) << "its node stays: the list was not told";
}

// An object that stands twice moves from its upper place, as the walk from
// the top finds it, whether an index watches the list or not.
TEST_F(DisplayListTest, AnObjectStandingTwiceMovesFromItsUpperPlace) {
  for (const char* move : {"top", "bottom", "raise", "lower"}) {
    for (bool indexed : {false, true}) {
      SCOPED_TRACE(std::string(move) + (indexed ? " indexed" : ""));
      boxes.clear();
      DisplayList list;
      DisplayIndex* index = indexed ? new DisplayIndex(&list, 1.0f) : nullptr;
      list.watcher.reset(index);
      TestBox* twice = Box(2);
      list.Insert(Box(1));
      list.Insert(twice);
      list.Insert(Box(3));
      twice->position = 4;
      list.Insert(twice);  // 1@1 2@4 3@3 2@4
      WalkedStack walked;
      for (int n : {1, 2, 3}) walked.Insert(n, 0);
      walked.position[2] = 4;
      walked.Insert(2, 4);
      if (index) RepaintOrder(index, list);  // builds the index
      Move(list, move, twice);
      const std::string m = move;
      if (m == "top") walked.ToTop(2);
      if (m == "bottom") walked.ToBottom(2);
      if (m == "raise") walked.Raise(2);
      if (m == "lower") walked.Lower(2);
      EXPECT_EQ(Stack(list), walked.Stack());
    }
  }
}
