// Creation units for lines, point lists, groups and text runs, through the
// dispatcher with the real handlers.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "objects/FilledCirc.h"
#include "objects/FilledPoly.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/GroupObject.h"
#include "objects/Line.h"
#include "objects/OutLineCirc.h"
#include "objects/OutLineRect.h"
#include "objects/PolyLines.h"
#include "tests/harness/HandlerDocument.h"
#include "tests/harness/Units.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

using Numbers = std::vector<int>;

class CreateUnits : public HandlerTest {
 protected:
  // Lines numbered first, first + 1, ... each from the end of the one before.
  void Segments(int first, std::initializer_list<std::pair<int, int>> points) {
    const std::pair<int, int>* previous = nullptr;
    int n = first;
    for (const auto& point : points) {
      if (previous) SendUnit(LineUnit(0, n++, previous->first, previous->second, point.first,
                                      point.second));
      previous = &point;
    }
  }
  std::vector<std::pair<int, int>> PointsOf(DrawObject* object) {
    std::vector<std::pair<int, int>> points;
    FreeHand* stroke = dynamic_cast<FreeHand*>(object);
    if (!stroke) return points;
    for (int i = 0; i < stroke->PointCount(); ++i)
      points.emplace_back(stroke->points[i].x, stroke->points[i].y);
    return points;
  }
};

// What an object's own unit carries, sent back through the dispatcher,
// makes the same object: Encode and the decoders read one layout.
TEST_F(CreateUnits, EncodedShapesComeBackAsTheSameObjects) {
  struct Case {
    const char* what;
    std::function<DrawObject*()> make;
  } cases[] = {
      {"line", [] { return new Line(100, 50, -80, 40, 1, 3, 2, 1, 3, 0, 21, 0, 0); }},
      {"filled rectangle", [] { return new FilledRect(40, 60, 200, 100, 5, 22); }},
      {"outlined rectangle", [] { return new OutLineRect(40, 60, 200, 100, 6, 4, 2, 23); }},
      {"filled ellipse", [] { return new FilledCirc(300, 200, 120, 80, 9, 24); }},
      {"outlined ellipse", [] { return new OutLineCirc(300, 200, 120, 80, 11, 3, 5, 25); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<DrawObject> sent(c.make());
    int length = 0;
    std::unique_ptr<MessageRecord> unit(sent->Encode(0, &length));
    ASSERT_NE(unit, nullptr);
    SendUnit(*unit);
    DrawObject* got = Find(sent->number);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetType(), sent->GetType());
    EXPECT_EQ(got->x, sent->x);
    EXPECT_EQ(got->y, sent->y);
    EXPECT_EQ(got->width, sent->width);
    EXPECT_EQ(got->height, sent->height);
    auto* sent_colour = dynamic_cast<ColoredObject*>(sent.get());
    auto* got_colour = dynamic_cast<ColoredObject*>(got);
    ASSERT_NE(got_colour, nullptr);
    EXPECT_EQ(got_colour->fcolor, sent_colour->fcolor);
    if (auto* outline = dynamic_cast<OutLineObject*>(sent.get())) {
      auto* got_outline = dynamic_cast<OutLineObject*>(got);
      ASSERT_NE(got_outline, nullptr);
      EXPECT_EQ(got_outline->linewidth, outline->linewidth);
      EXPECT_EQ(got_outline->linestyle, outline->linestyle);
    }
    if (auto* line = dynamic_cast<Line*>(sent.get())) {
      EXPECT_EQ(dynamic_cast<Line*>(got)->arrowstyle, line->arrowstyle);
    }
  }
}

TEST_F(CreateUnits, LineRunsFromTheFirstPointWithoutOrdering) {
  SendUnit(LineUnit(0, 4, 100, 50, 20, 10, 3, 2, 1, 3));
  Line* line = dynamic_cast<Line*>(Find(4));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetType(), TYPE_LINE);
  EXPECT_EQ(line->x, 100);
  EXPECT_EQ(line->y, 50);
  EXPECT_EQ(line->width, -80);
  EXPECT_EQ(line->height, -40);
  EXPECT_EQ(line->ori, 1);
  EXPECT_EQ(line->direction, 0);
  EXPECT_EQ(line->fcolor, 3);
  EXPECT_EQ(line->linewidth, 2);
  EXPECT_EQ(line->linestyle, 1);
  EXPECT_EQ(line->arrowstyle, 3);
  EXPECT_EQ(DisplayNumbers(), (Numbers{4}));
}

TEST_F(CreateUnits, PolyLinesTakeTheSegmentsInLayerOrder) {
  SendUnit(FilledRectUnit(0, 1, 0, 0, 10, 10, 1));
  Find(1)->selection = 1;  // left over from before: the stroke unmarks it
  Segments(7, {{10, 20}, {30, 40}, {50, 60}, {70, 80}});
  SendUnit(PointListUnit(20, 0, 10, 4, 3, 7, 9, 2));
  PolyLines* poly = dynamic_cast<PolyLines*>(Find(10));
  ASSERT_NE(poly, nullptr);
  // Every vertex: the first segment's start and end, then each later end.
  EXPECT_EQ(PointsOf(poly),
            (std::vector<std::pair<int, int>>{{10, 20}, {30, 40}, {50, 60}, {70, 80}}));
  EXPECT_EQ(poly->fcolor, 4);
  EXPECT_EQ(poly->linewidth, 3);
  EXPECT_EQ(poly->linestyle, 2);
  EXPECT_EQ(LayerNumbers(), (Numbers{1, 10}));
  EXPECT_EQ(Find(1)->selection, 0);
  // The stroke carries the segments' points: they leave the page.
  EXPECT_EQ(DisplayNumbers(), (Numbers{1, 10}));
}

TEST_F(CreateUnits, RangesOfOneOrNoNumbers) {
  struct Case {
    int code, first, last;
    size_t points;
    Numbers layer;  // after the unit; line 5 is there before
  } cases[] = {
      {9, 5, 5, 2, {20}},      // a freehand stroke of line 5 takes both its ends
      {9, 6, 5, 0, {5, 20}},   // first > last: no points
      {18, 5, 5, 0, {5, 20}},  // a polygon or polyline of first = last takes none
      {20, 5, 5, 0, {5, 20}},
      {20, 6, 5, 0, {5, 20}},
      {20, 8, 9, 0, {5, 20}},  // a range that finds nothing
  };
  for (const Case& c : cases) {
    Reset();
    SendUnit(LineUnit(0, 5, 11, 12, 30, 40));
    SendUnit(PointListUnit(c.code, 0, 20, 1, 1, c.first, c.last));
    SCOPED_TRACE(testing::Message() << c.code << " " << c.first << ".." << c.last);
    ASSERT_NE(Find(20), nullptr);
    EXPECT_EQ(Find(20)->GetType(), c.code);
    EXPECT_EQ(PointsOf(Find(20)).size(), c.points);
    if (c.points) {
      EXPECT_EQ(PointsOf(Find(20))[0], (std::pair<int, int>{11, 12}));
    }
    EXPECT_EQ(LayerNumbers(), c.layer);
  }
}

TEST_F(CreateUnits, FreeHandOnAnEmptyLayerMakesNothing) {
  SendUnit(PointListUnit(9, 3, 20, 1, 1, 1, 4));
  EXPECT_EQ(Find(20, 3), nullptr);
  EXPECT_EQ(TheDocument->Count(), 2);  // but the page is there
  // With no range to take, the stroke is made even so.
  SendUnit(PointListUnit(9, 3, 21, 1, 1, 4, 1));
  EXPECT_NE(Find(21, 3), nullptr);
}

TEST_F(CreateUnits, RepeatedNumbersNeverOverflowThePoints) {
  Segments(7, {{0, 0}, {10, 10}, {20, 20}});
  SendUnit(LineUnit(0, 8, 1, 1, 99, 99));  // a second 8
  SendUnit(PointListUnit(18, 0, 30, 2, 0, 7, 8));
  EXPECT_EQ(PointsOf(Find(30)), (std::vector<std::pair<int, int>>{{0, 0}, {10, 10}, {20, 20}}));
  // The extra one is left in the layer, unmarked.
  EXPECT_EQ(LayerNumbers(), (Numbers{8, 30}));
  // The whole number range allocates for the objects there are, not for it.
  SendUnit(PointListUnit(20, 0, 31, 2, 0, INT_MIN, INT_MAX));
  EXPECT_EQ(PointsOf(Find(31)).size(), 2u);
  EXPECT_EQ(LayerNumbers(), (Numbers{31}));
}

// A segment that a stroke takes is destroyed unless something still holds
// it: here line 5 is a member of group 6 as well, which stays in the layer
// or is remembered as deleted, and so the line stays, hidden.
TEST_F(CreateUnits, SegmentsHeldElsewhereOutliveTheStroke) {
  for (const bool groupDeleted : {false, true}) {
    SCOPED_TRACE(groupDeleted ? "the group deleted" : "the group in the layer");
    Reset();
    SendUnit(LineUnit(0, 5, 11, 12, 30, 40));
    SendUnit(GroupUnit(0, 6, {5}));
    DrawObject* line = Find(5);
    GroupObject* group = dynamic_cast<GroupObject*>(Find(6));
    ASSERT_NE(group, nullptr);
    if (groupDeleted) {
      SendUnit(UnitOf(36, KIND_REMOVE, 6, 1, 0));
      ASSERT_TRUE(TheDeletedList.Holds(group));
    }
    SendUnit(PointListUnit(9, 0, 20, 1, 1, 5, 5));
    EXPECT_EQ(PointsOf(Find(20)).size(), 2u);
    ASSERT_EQ(group->count, 1);
    EXPECT_EQ(group->members[0], line);
    EXPECT_EQ(line->visible, 0);
    // The unit that brings line 5 back finds it whole.
    SendUnit(LineUnit(0, 5, 0, 0, 1, 1));
    EXPECT_EQ(line->x, 11);
    EXPECT_EQ(line->width, 19);
  }
}

TEST_F(CreateUnits, PointsAreCutTo16Bits) {
  SendUnit(FilledRectUnit(0, 5, 0, 0, 10, 10, 1));
  DrawObject* far = Find(5);
  far->x = 70000;  // 70000 - 65536
  far->y = -32769;
  SendUnit(PointListUnit(9, 0, 6, 1, 1, 5, 5));
  EXPECT_EQ(PointsOf(Find(6)), (std::vector<std::pair<int, int>>{{4464, 32767}, {4474, -32759}}));
}

TEST_F(CreateUnits, GroupCollectsTheMembersThatExist) {
  SendUnit(FilledRectUnit(0, 3, 0, 0, 10, 10, 1));
  SendUnit(FilledRectUnit(0, 4, 20, 20, 40, 30, 1));
  SendUnit(FilledRectUnit(0, 5, 50, 50, 60, 60, 1));
  Find(5)->selection = 1;  // marked objects that are no members leave the layer
  SendUnit(GroupUnit(0, 9, {3, 99, 4}));
  GroupObject* group = dynamic_cast<GroupObject*>(Find(9));
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->count, 2);
  EXPECT_EQ(group->members[0], Find(3));
  EXPECT_EQ(group->members[1], Find(4));
  EXPECT_EQ(group->members[0]->selection, -1);
  EXPECT_EQ(LayerNumbers(), (Numbers{3, 4, 9}));
  EXPECT_EQ(DisplayNumbers(), (Numbers{3, 4, 5, 9}));

  SendUnit(GroupUnit(0, 10, {}));
  group = dynamic_cast<GroupObject*>(Find(10));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->count, 0);
}

// A group made by a unit leaves its members in the layer; one read from a
// file holds them alone. Dissolved, either leaves each member in the layer
// once, where a unit's group leaves it.
TEST_F(CreateUnits, DissolvedGroupComesBackWithItsNumber) {
  const struct Case {
    const char* what;
    bool read;  // built as a file's reader builds it
  } cases[] = {{"made by a unit", false}, {"read from a file", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    TavoPage* page = PageNumbered(0);
    TavoDrawList* layer = page->CurrentLayer();
    if (c.read) {
      DrawObject* members[] = {new FilledRect(0, 0, 10, 10, 1, 3),
                               new FilledRect(20, 20, 20, 10, 1, 4)};
      page->AddObject(layer, new GroupObject(members, 2, 9));
      ASSERT_EQ(LayerNumbers(), (Numbers{9}));
    } else {
      SendUnit(FilledRectUnit(0, 3, 0, 0, 10, 10, 1));
      SendUnit(FilledRectUnit(0, 4, 20, 20, 40, 30, 1));
      SendUnit(GroupUnit(0, 9, {3, 4}));
    }
    DrawObject* group = Find(9);
    SendUnit(ChangeUnit(18, 0, 9));
    EXPECT_EQ(LayerNumbers(), (Numbers{3, 4}));
    EXPECT_EQ(Find(3)->selection.NodesIn(layer), 1);
    EXPECT_EQ(group->visible, 0);
    EXPECT_EQ(Find(3)->visible, 1);
    EXPECT_EQ(group->selection, 0);
    // Not a group: nothing is dissolved or remembered.
    SendUnit(ChangeUnit(18, 0, 3));
    EXPECT_EQ(LayerNumbers(), (Numbers{3, 4}));

    SendUnit(FilledRectUnit(0, 9, 0, 0, 1, 1, 1));  // the undo
    EXPECT_EQ(Find(9), group);
    EXPECT_EQ(group->visible, 1);
    EXPECT_EQ(Find(4)->visible, 1);
    EXPECT_EQ(LayerNumbers(), (Numbers{3, 4, 9}));
    EXPECT_EQ(TheDeletedList.head, nullptr);
  }
}

TEST_F(CreateUnits, TextRunsMakeATextAndThenItsItems) {
  SendUnit(TextUnit(0, 40, 40, 100, 200, 0, "Helvetica", 18.0f, 2, 5, 0));
  Text* text = dynamic_cast<Text*>(Find(40));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->number, 40);
  ASSERT_NE(text->first, nullptr);
  EXPECT_EQ(text->first->number, 40);
  EXPECT_EQ(text->first->textNumber, 40);
  EXPECT_EQ(text->first->offx, 5);
  EXPECT_EQ(text->first->font, "Helvetica");
  EXPECT_EQ(text->first->fcolor, 2);
  EXPECT_FALSE(text->first->text.has_value());

  SendUnit(TextUnit(0, 41, 40, 120, 230, 1, "Courier", 12.0f, 3));
  ASSERT_NE(text->first->next, nullptr);
  TextItem* item = text->first->next;
  EXPECT_EQ(item->prev, text->first);
  EXPECT_EQ(item->number, 41);
  EXPECT_EQ(item->textNumber, 40);
  EXPECT_EQ(item->line, 1);
  EXPECT_EQ(item->font, "Courier");
  EXPECT_EQ(Find(41), text);
  EXPECT_EQ(LayerNumbers(), (Numbers{40}));

  // A text number that names a rectangle is no text: the run is dropped.
  SendUnit(FilledRectUnit(0, 50, 0, 0, 10, 10, 1));
  SendUnit(TextUnit(0, 51, 50, 0, 0));
  EXPECT_EQ(LayerNumbers(), (Numbers{40, 50}));
  EXPECT_EQ(Find(51), nullptr);
}

}  // namespace
