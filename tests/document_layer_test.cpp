/*
 * Tests a drawing layer, TavoDrawList: adding and removing objects, deleting the selection, hit
 * tests, selecting inside a rectangle, selection lists and bounds, and drawing. Each test builds a
 * layer from boxes made by the fixture's Box helper and sets their selection fields by hand: 1 for
 * selected, 0 for not, and -1 for a group member. It then checks the layer's answers against
 * object numbers, the fixture's Destroyed count and its DrawLog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/TavoDrawList.h"
#include "tests/harness/TestShapes.h"

namespace {

class LayerTest : public StandInTest {
 protected:
  // Collects each element's number in list order through ForEach, so a layer's contents compare as
  // a plain vector.
  static std::vector<int> Numbers(const TavoDrawList& layer) {
    std::vector<int> numbers;
    layer.ForEach([&](void* e) { numbers.push_back(static_cast<DrawObject*>(e)->number); });
    return numbers;
  }
};

TEST_F(LayerTest, RemoveTakesTheFirstOccurrenceAndKeepsTheObject) {
  TavoDrawList layer;
  EXPECT_EQ(layer.GetType(), 33);
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  layer.Add(a);
  layer.Add(b);
  layer.Add(a);
  // Removing a box the layer never held changes nothing. Removing a, which is held twice, takes
  // only the first copy and leaves 2,1, and the Destroyed count does not change.
  layer.Remove(Box(3));
  EXPECT_EQ(Numbers(layer), (std::vector<int>{1, 2, 1}));
  int destroyed = Destroyed();
  layer.Remove(a);
  EXPECT_EQ(Numbers(layer), (std::vector<int>{2, 1}));
  EXPECT_EQ(Destroyed(), destroyed);
  EXPECT_TRUE(a->visible);
}

TEST_F(LayerTest, DeleteSelectedHidesAndUnlinksButKeepsObjects) {
  TavoDrawList layer;
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  TestBox* c = Box(3);
  TestBox* member = Box(4);
  TestGroup group({member}, 10);
  // The member is added both inside the group and on its own, so the layer holds 1,2,3,4,10 before
  // the delete.
  for (DrawObject* o : std::vector<DrawObject*>{a, b, c, member, &group}) layer.Add(o);
  a->position = 7;
  a->selection = 1;
  c->selection = 1;
  group.selection = 1;
  int destroyed = Destroyed();
  // The selected a, c and group are hidden and unlinked, while b and the member (not selected)
  // remain as 2,4. No object is destroyed.
  layer.DeleteSelected();
  EXPECT_EQ(Numbers(layer), (std::vector<int>{2, 4})) << "members (-1) stay";
  EXPECT_FALSE(a->visible);
  EXPECT_FALSE(c->visible);
  EXPECT_FALSE(group.visible);
  EXPECT_TRUE(b->visible);
  EXPECT_EQ(a->position, 7);
  EXPECT_EQ(Destroyed(), destroyed);

  // A layer in which every object is selected ends with a count of 0 and a null head.
  TavoDrawList all;
  all.Add(a);
  all.Add(c);
  all.DeleteSelected();
  EXPECT_EQ(all.Count(), 0);
  EXPECT_EQ(all.Head(), nullptr);
}

TEST_F(LayerTest, HitTests) {
  TavoDrawList layer;
  EXPECT_EQ(layer.ObjectAt(5, 5), nullptr);
  TestBox* low = Box(1, 0, 0, 100, 100);
  TestBox* high = Box(2, 50, 50, 100, 100);
  layer.Add(low);
  EXPECT_EQ(layer.ObjectAt(5, 5), low);
  // An object whose selection is -1 is never hit.
  low->selection = -1;
  EXPECT_EQ(layer.ObjectAt(5, 5), nullptr) << "group members are not hit";
  low->selection = 0;
  layer.Add(high);
  // At (60,60) both boxes overlap, and the later one in the list is returned.
  EXPECT_EQ(layer.ObjectAt(60, 60), high) << "the last added is on top";
  high->Hide();
  EXPECT_EQ(layer.ObjectAt(60, 60), high) << "no visibility test";
  EXPECT_EQ(layer.SelectedAt(60, 60), 0);
  EXPECT_EQ(layer.SelectAt(60, 60), high);
  EXPECT_EQ(high->selection, 1);
  EXPECT_EQ(layer.SelectedAt(60, 60), 1);
  EXPECT_EQ(layer.SelectedAt(5, 5), 0);
  layer.DeselectAt(60, 60);
  EXPECT_EQ(high->selection, 0);
  EXPECT_EQ(layer.SelectAt(500, 500), nullptr);
}

TEST_F(LayerTest, SelectInTakesBoxesWhollyInsideInEitherCornerOrder) {
  TestBox* inside = Box(1, 20, 20, 10, 10);  // padded box 15..35
  TestBox* edge = Box(2, 15, 15, 10, 10);    // padded box 10..30: on the border
  TestBox* across = Box(3, 90, 90, 20, 20);  // sticks out
  TestBox* member = Box(4, 30, 30, 5, 5);
  member->selection = -1;
  for (bool reversed : {false, true}) {
    TavoDrawList layer;
    for (TestBox* b : {inside, edge, across, member}) {
      b->selection = b == member ? -1 : 0;
      layer.Add(b);
    }
    DrawLog().clear();
    // The two corners may come in either order. A padded box lying on the rectangle's border still
    // counts as inside, and the member at -1 is skipped.
    int n = reversed ? layer.SelectIn(100, 100, 10, 10, 1.5f) : layer.SelectIn(10, 10, 100, 100, 1.5f);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(inside->selection, 1);
    EXPECT_EQ(edge->selection, 1);
    EXPECT_EQ(across->selection, 0);
    EXPECT_EQ(member->selection, -1);
    EXPECT_EQ(DrawLog(), (std::vector<int>{2001, 2002})) << "handles of the selected";
  }
}

TEST_F(LayerTest, SelectionListsAndDeselectAll) {
  TavoDrawList layer;
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  TestBox* c = Box(3);
  layer.Add(a);
  layer.Add(b);
  layer.Add(c);

  // With nothing selected, the array holds -1 at every index from 0 through Count. The caller
  // frees it with delete[].
  int* none = layer.SelectedPositions();
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(none[i], -1);
  delete[] none;
  EXPECT_EQ(layer.DeselectAll(), 0);

  a->selection = 1;
  c->selection = 1;
  // Selected objects come back in list order and end with a null entry.
  DrawObject** selected = layer.Selected();
  EXPECT_EQ(selected[0], a);
  EXPECT_EQ(selected[1], c);
  EXPECT_EQ(selected[2], nullptr);
  delete[] selected;

  int* positions = layer.SelectedPositions();
  EXPECT_EQ(positions[0], 0);
  EXPECT_EQ(positions[1], 2);
  EXPECT_EQ(positions[2], -1);
  EXPECT_EQ(positions[3], -1);
  delete[] positions;

  // The copies are new objects with the same numbers, not the originals. The caller deletes each
  // copy and then the array.
  DrawObject** copies = layer.CopySelected();
  ASSERT_NE(copies[0], nullptr);
  ASSERT_NE(copies[1], nullptr);
  EXPECT_EQ(copies[2], nullptr);
  EXPECT_NE(copies[0], a);
  EXPECT_EQ(copies[0]->number, 1);
  EXPECT_EQ(copies[1]->number, 3);
  delete copies[0];
  delete copies[1];
  delete[] copies;

  b->selection = -1;
  // Group members at -1 keep their value, while a and c drop to 0.
  EXPECT_EQ(layer.DeselectAll(), 1);
  EXPECT_EQ(a->selection, 0);
  EXPECT_EQ(c->selection, 0);
  EXPECT_EQ(b->selection, -1);
}

TEST_F(LayerTest, SelectionBounds) {
  int x1 = 11, y1 = 12, x2 = 13, y2 = 14;
  TavoDrawList layer;
  // An empty layer leaves the four outputs untouched, and a layer with nothing selected writes
  // zeros.
  layer.SelectionBounds(&x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{11, 12, 13, 14}));
  TestBox* a = Box(1, 100, 100, 10, 10);
  TestBox* b = Box(2, 300, 50, 20, 20);
  layer.Add(a);
  layer.Add(b);
  layer.SelectionBounds(&x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 0, 0, 0}));
  a->selection = 1;
  b->selection = 1;
  layer.SelectionBounds(&x1, &y1, &x2, &y2);
  // With a padding of 5, a at 100,100 with size 10 covers 95..115, and b at 300,50 with size 20
  // covers 295..325 by 45..75. Their union is 95,45 to 325,115.
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{95, 45, 325, 115}));

  TavoDrawList other;
  other.Add(b);
  int bx1 = 1000, by1 = 1000, bx2 = 0, by2 = 0;
  EXPECT_EQ(layer.BoundsNotIn(nullptr, &bx1, &by1, &bx2, &by2), 0);
  EXPECT_EQ(bx1, 1000);
  // With other holding b, only a counts, so the bounds become 95..115 on both axes and the call
  // returns 1.
  EXPECT_EQ(layer.BoundsNotIn(&other, &bx1, &by1, &bx2, &by2), 1);
  EXPECT_EQ((std::vector<int>{bx1, by1, bx2, by2}), (std::vector<int>{95, 95, 115, 115}));
  other.Add(a);
  EXPECT_EQ(layer.BoundsNotIn(&other, &bx1, &by1, &bx2, &by2), 0);
}

TEST_F(LayerTest, DrawAllDrawsGroupMembersInsteadOfTheGroup) {
  TavoDrawList layer;
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  TestBox* c = Box(3);
  TestGroup group({b, c}, 10);
  layer.Add(a);
  layer.Add(&group);
  a->Hide();  // no visibility test in a layer
  // The hidden a is still drawn, and the group's members 2,3 are drawn in place of group 10.
  layer.DrawAll(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 2, 3}));
  DrawLog().clear();
  a->selection = 1;
  layer.DrawShapes(0, 0, 1.0f);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1001}));
}

}  // namespace
