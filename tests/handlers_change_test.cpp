// Changes of existing objects through the dispatcher with the real
// handlers: attributes, stacking, moving, points, copies, and the
// characters of text runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/GroupObject.h"
#include "objects/Line.h"
#include "objects/OutLineRect.h"
#include "receiver/ChangeHandlers.h"
#include "receiver/TextHandlers.h"
#include "tests/harness/HandlerDocument.h"
#include "tests/harness/Units.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

using Numbers = std::vector<int>;

class ChangeUnits : public HandlerTest {
 protected:
  // Text 5 with items 5, 6 and 7 on page 0.
  Text* ThreeItems() {
    SendUnit(TextUnit(0, 5, 5, 100, 100));
    SendUnit(TextUnit(0, 6, 5, 100, 130, 1));
    SendUnit(TextUnit(0, 7, 5, 100, 160, 2));
    return dynamic_cast<Text*>(Find(5));
  }
  TextItem* Item(int n) {
    Text* text = dynamic_cast<Text*>(Find(n));
    for (TextItem* item = text ? text->first : nullptr; item; item = item->next)
      if (item->number == n) return item;
    return nullptr;
  }
  std::string TextOf(int n) {
    TextItem* item = Item(n);
    return item && item->text ? *item->text : "<none>";
  }
  static MessageRecord TailUnit(int page, int item, const char* tail, int position) {
    MessageRecord r = UnitOf(48 + 64, KIND_MODIFY, 999, 14, page);
    r.PutWord(40, item);
    r.PutWord(44, position);
    r.PutString(48, 64, tail);
    return r;
  }
  static MessageRecord PointsUnit(int page, int n, std::vector<float> floats, int length) {
    MessageRecord r = UnitOf(48 + 4 * floats.size(), KIND_MODIFY, n, 17, page);
    r.PutWord(44, length);
    for (size_t i = 0; i < floats.size(); ++i) r.PutFloat(48 + 4 * i, floats[i]);
    return r;
  }
};

TEST_F(ChangeUnits, CharactersOfATextRun) {
  ThreeItems();
  SendUnit(CharUnit(0, 6, 'a', 0));
  SendUnit(CharUnit(0, 6, 'b', 1));
  SendUnit(CharUnit(0, 6, 'c', 2));
  EXPECT_EQ(TextOf(6), "abc");
  EXPECT_EQ(Item(6)->length, 3);
  SendUnit(CharUnit(0, 6, 'x', 1));
  EXPECT_EQ(TextOf(6), "axc");
  EXPECT_EQ(TextOf(5), "<none>");
  // Past the end the gap becomes spaces, never stray bytes.
  SendUnit(CharUnit(0, 6, 'z', 5));
  EXPECT_EQ(TextOf(6), "axc  z");
  SendUnit(CharUnit(0, 7, 'q', 2));
  EXPECT_EQ(TextOf(7), "  q");
  // A NUL ends the text there.
  SendUnit(CharUnit(0, 6, '\0', 2));
  EXPECT_EQ(TextOf(6), "ax");
  EXPECT_EQ(Item(6)->length, 2);
  // Positions that are negative or would make a text of gigabytes are dropped.
  SendUnit(CharUnit(0, 6, 'y', -1));
  SendUnit(CharUnit(0, 6, 'y', 0x7fffffff));
  SendUnit(CharUnit(0, 6, 'y', kMaxItemText));
  EXPECT_EQ(TextOf(6), "ax");
}

TEST_F(ChangeUnits, TailsAndCutsOfATextRun) {
  ThreeItems();
  struct Case {
    const char* before;
    const char* tail;
    int position;
    const char* after;
  } cases[] = {
      {"abcdef", "XYZ", 2, "abXYZ"},
      {"ab", "XYZ", 2, "abXYZ"},
      {"abcdef", "XYZ", 0, "XYZ"},
      {"ab", "Q", 4, "ab  Q"},
      {"abc", "", 1, "a"},
  };
  for (const Case& c : cases) {
    Item(7)->text = c.before;
    SendUnit(TailUnit(0, 7, c.tail, c.position));
    EXPECT_EQ(TextOf(7), c.after) << c.before << " " << c.tail << " " << c.position;
    EXPECT_EQ(Item(7)->length, static_cast<int>(std::string(c.after).size()));
  }
  // The unit's own number is not the item's: 999 names nothing.
  EXPECT_EQ(TextOf(5), "<none>");
  SendUnit(TailUnit(0, 7, "X", -3));
  SendUnit(TailUnit(0, 7, "X", 0x7fffffff));
  EXPECT_EQ(TextOf(7), "a");

  struct Cut {
    int length;
    const char* after;
  } cuts[] = {{10, "abcdef"}, {-1, "abcdef"}, {2, "ab"}, {0, ""}};
  for (const Cut& c : cuts) {
    Item(6)->text = "abcdef";
    SendUnit(ChangeUnit(23, 0, 6, c.length));
    EXPECT_EQ(TextOf(6), c.after) << c.length;
  }
  // An item without text stays without.
  SendUnit(ChangeUnit(23, 0, 5, 0));
  EXPECT_EQ(TextOf(5), "<none>");
  EXPECT_EQ(Item(5)->length, 0);
}

TEST_F(ChangeUnits, TextChangesOnOtherObjectsChangeNothing) {
  SendUnit(FilledRectUnit(0, 3, 0, 0, 10, 10, 1));
  ThreeItems();
  SendUnit(CharUnit(0, 3, 'a', 0));
  SendUnit(CharUnit(0, 8, 'a', 0));  // no such object or item
  SendUnit(TailUnit(0, 3, "abc", 0));
  SendUnit(ChangeUnit(23, 0, 3, 0));
  for (int n : {5, 6, 7}) EXPECT_EQ(TextOf(n), "<none>");
  EXPECT_EQ(Find(3)->GetType(), TYPE_FILLED_RECT);
}

TEST_F(ChangeUnits, ColourOfOneItemOrOneObject) {
  ThreeItems();
  SendUnit(FilledRectUnit(0, 3, 0, 0, 10, 10, 1));
  SendUnit(GroupUnit(0, 4, {3}));
  SendUnit(ChangeUnit(11, 0, 6, 4));
  EXPECT_EQ(Item(5)->fcolor, 0);
  EXPECT_EQ(Item(6)->fcolor, 4);
  EXPECT_EQ(Item(7)->fcolor, 0);
  SendUnit(ChangeUnit(12, 0, 3, 5));
  EXPECT_EQ(dynamic_cast<FilledRect*>(Find(3))->fcolor, 5);
  // A group has no colour; its member keeps its own.
  SendUnit(ChangeUnit(11, 0, 4, 6));
  EXPECT_EQ(dynamic_cast<FilledRect*>(Find(3))->fcolor, 5);
  // Out of the palette: the dispatcher makes it entry 0.
  SendUnit(ChangeUnit(11, 0, 3, 24));
  EXPECT_EQ(dynamic_cast<FilledRect*>(Find(3))->fcolor, 0);
}

TEST_F(ChangeUnits, LineAttributesOnlyWhereTheObjectHasThem) {
  SendUnit(FilledRectUnit(0, 1, 0, 0, 10, 10, 1));
  SendUnit(LineUnit(0, 2, 0, 0, 10, 10));
  MessageRecord outline = UnitOf(64, KIND_OBJECT, 3, 3, 0);
  SendUnit(outline);
  SendUnit(PointListUnit(9, 0, 4, 1, 1, 2, 1));
  for (int n : {1, 2, 3, 4}) {
    SendUnit(ChangeUnit(5, 0, n, 7));
    SendUnit(ChangeUnit(6, 0, n, 4));
    SendUnit(ChangeUnit(7, 0, n, 2));
  }
  EXPECT_EQ(dynamic_cast<OutLineObject*>(Find(1)), nullptr);
  for (int n : {2, 3, 4}) {
    OutLineObject* object = dynamic_cast<OutLineObject*>(Find(n));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->linewidth, 7) << n;
    EXPECT_EQ(object->linestyle, 4) << n;
  }
  EXPECT_EQ(dynamic_cast<Line*>(Find(2))->arrowstyle, 2);
  // Styles outside the dash table become solid.
  SendUnit(ChangeUnit(6, 0, 2, 6));
  EXPECT_EQ(dynamic_cast<Line*>(Find(2))->linestyle, 0);
}

TEST_F(ChangeUnits, StackingMovingAndPoints) {
  for (int n : {1, 2, 3}) SendUnit(FilledRectUnit(0, n, 0, 0, 10, 10, 1));
  SendUnit(ChangeUnit(1, 0, 1));
  EXPECT_EQ(DisplayNumbers(), (Numbers{2, 3, 1}));
  SendUnit(ChangeUnit(2, 0, 3));
  EXPECT_EQ(DisplayNumbers(), (Numbers{3, 2, 1}));
  EXPECT_EQ(LayerNumbers(), (Numbers{1, 2, 3}));

  SendUnit(ShiftUnit(3, 0, 2, 640, -512));
  EXPECT_EQ(Find(2)->x, 640);
  EXPECT_EQ(Find(2)->y, -512);

  SendUnit(LineUnit(0, 10, 1, 2, 3, 4));
  SendUnit(LineUnit(0, 11, 3, 4, 5, 6));
  SendUnit(PointListUnit(9, 0, 12, 1, 1, 10, 11));
  FreeHand* stroke = dynamic_cast<FreeHand*>(Find(12));
  ASSERT_EQ(stroke->PointCount(), 3);
  // 20 bytes carry two points; the third float pair is cut off.
  SendUnit(PointsUnit(0, 12, {10.7f, 20.2f, -3.9f, 4.0f, 99.0f}, 20));
  ASSERT_EQ(stroke->PointCount(), 5);
  EXPECT_EQ(stroke->points[0].x, 1);
  EXPECT_EQ(stroke->points[1].y, 4);
  EXPECT_EQ(stroke->points[2].y, 6);
  EXPECT_EQ(stroke->points[3].x, 10);
  EXPECT_EQ(stroke->points[3].y, 20);
  EXPECT_EQ(stroke->points[4].x, -3);
  EXPECT_EQ(stroke->points[4].y, 4);
  EXPECT_EQ(stroke->x, 0);
  // Points for a rectangle are not applied.
  SendUnit(PointsUnit(0, 1, {1, 2}, 8));
  EXPECT_EQ(Find(1)->GetType(), TYPE_FILLED_RECT);
}

// Appending point by point moves the array a logarithmic number of times,
// keeps every point, and stops at the bound with one line, said once.
TEST_F(ChangeUnits, AppendedPointsGrowTheArrayByDoublingUpToTheBound) {
  SendUnit(LineUnit(0, 10, 1, 2, 3, 4));
  SendUnit(PointListUnit(9, 0, 12, 1, 1, 10, 10));
  FreeHand* stroke = dynamic_cast<FreeHand*>(Find(12));
  ASSERT_NE(stroke, nullptr);
  std::set<const XPoint*> arrays;
  for (int i = 0; i < 4000; ++i) {
    SendUnit(PointsUnit(0, 12, {static_cast<float>(i), static_cast<float>(-i)}, 8));
    arrays.insert(stroke->points);
  }
  ASSERT_EQ(stroke->PointCount(), 4002);
  EXPECT_LE(arrays.size(), 13u);  // 2 -> 4 -> ... -> 8192
  EXPECT_EQ(stroke->points[1].x, 3);
  EXPECT_EQ(stroke->points[4001].x, 3999);
  EXPECT_EQ(stroke->points[4001].y, -3999);

  // Up to the bound in large pieces: the unit that reaches it is cut.
  const int piece = 1 << 16;
  std::vector<float> floats(2 * piece, 7.0f);
  testing::internal::CaptureStderr();
  while (stroke->PointCount() < kMaxStrokePoints)
    SendUnit(PointsUnit(0, 12, floats, 8 * piece));
  SendUnit(PointsUnit(0, 12, floats, 8 * piece));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(stroke->PointCount(), kMaxStrokePoints);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("1048576"), std::string::npos) << said;
  EXPECT_EQ(stroke->points[kMaxStrokePoints - 1].x, 7);
}

TEST_F(ChangeUnits, CopiesGoWhereTheOriginalIs) {
  SendUnit(FilledRectUnit(0, 1, 10, 20, 30, 40, 2));
  SendUnit(ShiftUnit(99, 0, 1, 100, 50, 70));
  DrawObject* copy = Find(70);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, Find(1));
  EXPECT_EQ(copy->x, 110);
  EXPECT_EQ(copy->y, 70);
  EXPECT_EQ(Find(1)->x, 10);
  EXPECT_EQ(LayerNumbers(), (Numbers{1, 70}));

  // A member of a group read from a file is in no layer: the copy goes to
  // the current layer.
  TavoPage* page = PageNumbered(0);
  FilledRect* member = new FilledRect(0, 0, 5, 5, 1, 80);
  DrawObject* members[] = {member, nullptr};
  GroupObject* group = new GroupObject(members, 1, 81);
  page->AddObject(page->CurrentLayer(), group);
  SendUnit(ShiftUnit(99, 0, 80, 1, 0, 82));
  EXPECT_EQ(LayerNumbers(), (Numbers{1, 70, 81, 82}));

  // An object of an active overlay page: the copy joins it there.
  page->overlays = new TavoOverlayList;
  TavoOverlay* overlay = new TavoOverlay(static_cast<unsigned char>(1));
  page->overlays->Append(overlay);
  overlay->active = 1;
  FilledRect* sheet = new FilledRect(0, 0, 5, 5, 1, 90);
  page->AddObject(overlay->CurrentLayer(), sheet);
  SendUnit(ShiftUnit(99, 0, 90, 1, 0, 91));
  EXPECT_EQ(overlay->CurrentLayer()->Count(), 2);
  EXPECT_EQ(LayerNumbers(), (Numbers{1, 70, 81, 82}));

  // Nothing found, nothing copied.
  SendUnit(ShiftUnit(99, 0, 55, 1, 0, 92));
  EXPECT_EQ(Find(92), nullptr);
  delete member;
}

TEST_F(ChangeUnits, FontAndSizeOfAnItem) {
  ThreeItems();
  MessageRecord font = UnitOf(36 + 64, KIND_MODIFY, 6, 9, 0);
  font.PutString(36, 64, "Courier-Bold");
  SendUnit(font);
  EXPECT_EQ(Item(6)->font, "Courier-Bold");
  EXPECT_EQ(Item(5)->font, "Times-Roman");
  MessageRecord size = UnitOf(40, KIND_MODIFY, 7, 8, 0);
  size.PutFloat(36, 40.5f);
  SendUnit(size);
  EXPECT_EQ(Item(7)->size, 40.5f);
  EXPECT_EQ(Item(6)->size, 24.0f);
}

}  // namespace
