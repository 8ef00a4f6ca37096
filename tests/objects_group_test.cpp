// Groups: their box, moving, state, drawing with handles, hit tests,
// numbering, copying, writing and records; members that are destroyed
// before their group, groups destroyed with the document, and nesting
// without a depth limit. Also the ungroup marker's record.
#include <gtest/gtest.h>

#include <pthread.h>

#include <memory>
#include <string>
#include <vector>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "document/GroupMembers.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "objects/GroupObject.h"
#include "objects/TavoPointer.h"
#include "objects/UngroupObject.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/ShapeProbes.h"

namespace {

// Reads the stored x, y, width and height, the box the group computes from its members, with no
// margin added.
std::vector<int> Box(const DrawObject& o) { return {o.x, o.y, o.width, o.height}; }

// Returns the corners from GetBBox, which for a non-empty group lies 5 outside the stored box on
// every side: the pair's box 100, 100, 220 x 140 gives 95, 95 to 100 + 220 + 5 = 325 and 100 + 140
// + 5 = 245.
std::vector<int> BBox(DrawObject& o) {
  int x1, y1, x2, y2;
  o.GetBBox(&x1, &y1, &x2, &y2);
  return {x1, y1, x2, y2};
}

// The rectangle at (100, 100) 50 x 50 and the ellipse at (300, 200) 20 x 40.
struct Pair {
  // The fifth constructor argument is the palette index of the fill, as the drawing tests count
  // PixelTable[4] inside the rectangle. The sixth is the object's number, which the clone test
  // finds again as 5 and 6.
  FilledRect rect{100, 100, 50, 50, 4, 5};
  FilledCirc circ{300, 200, 20, 40, 2, 6};
  DrawObject* list[2] = {&rect, &circ};
};

TEST(GroupTest, BuiltFromItsMembers) {
  Pair p;
  p.circ.Hide();
  p.rect.selection = 1;
  // The box is the union of the members: x runs from 100 to 300 + 20 = 320 and y from 100 to 200 +
  // 40 = 240, so the width is 220 and the height 140.
  GroupObject group(p.list, 2, 30);
  // Clearing the caller's array must not change the group, so the group keeps its own copy of the
  // pointers.
  p.list[0] = nullptr;  // the group keeps its own copy
  EXPECT_EQ(group.GetType(), 200);
  EXPECT_EQ(Box(group), (std::vector<int>{100, 100, 220, 140}));
  EXPECT_EQ(group.count, 2);
  EXPECT_EQ(group.members[0], &p.rect);
  EXPECT_EQ(group.members[1], &p.circ);
  // The entry after the last member is null, so the array can be walked to its end without the
  // count.
  EXPECT_EQ(group.members[2], nullptr);
  // The group starts unselected and visible whatever its members were. Each member has its
  // selection set to -1 and is shown again, even the hidden ellipse and the selected rectangle.
  EXPECT_EQ((std::vector<int>{group.number, group.selection, group.position, group.visible}),
            (std::vector<int>{30, 0, 0, 1}));
  for (DrawObject* m : {static_cast<DrawObject*>(&p.rect), static_cast<DrawObject*>(&p.circ)}) {
    EXPECT_EQ(m->selection, -1);
    EXPECT_EQ(m->visible, 1);
  }
  EXPECT_EQ(BBox(group), (std::vector<int>{95, 95, 325, 245}));
  // GroupMembers hands out the group's own array, not a copy of it.
  EXPECT_EQ(GroupMembers(&group), group.members);

  // Null entries would end the array early: they are left out.
  FilledRect other(0, 0, 10, 10, 0, 7);
  DrawObject* holes[3] = {nullptr, &other, nullptr};
  // Only the one non-null entry is kept, and it moves to slot 0.
  GroupObject sparse(holes, 3, 31);
  EXPECT_EQ(sparse.count, 1);
  EXPECT_EQ(sparse.members[0], &other);
  EXPECT_EQ(sparse.members[1], nullptr);
}

TEST(GroupTest, EmptyGroup) {
  GroupObject empty(nullptr, 0, 1);
  // With no members, the near corner stays at 1280, 1024 and the far corner at 0, 0, so width and
  // height come out as 0 - 1280 and 0 - 1024.
  EXPECT_EQ(Box(empty), (std::vector<int>{1280, 1024, -1280, -1024}));
  // For an empty group GetBBox reports those corners with no margin round them.
  EXPECT_EQ(BBox(empty), (std::vector<int>{1280, 1024, 0, 0}));
  // An empty group is hit nowhere, not even at its own near corner.
  EXPECT_EQ(empty.Contains(640, 512), 0);
  EXPECT_EQ(empty.Contains(1280, 1024), 0);
  EXPECT_EQ(WrittenText([&](FILE* f) { empty.Write(f); }), "<GROUP count=0>\n</GROUP>\n");
  // A negative count is taken as no members at all.
  GroupObject negative(nullptr, -5, 2);
  EXPECT_EQ(negative.count, 0);
  EXPECT_EQ(negative.members[0], nullptr);
}

TEST(GroupTest, MoveSwapShowHide) {
  Pair p;
  GroupObject group(p.list, 2, 30);
  // Move shifts the group's box and each member by the same offset.
  group.Move(10, -5);
  EXPECT_EQ(Box(group), (std::vector<int>{110, 95, 220, 140}));
  EXPECT_EQ(Box(p.rect), (std::vector<int>{110, 95, 50, 50}));
  EXPECT_EQ(Box(p.circ), (std::vector<int>{310, 195, 20, 40}));

  StateRecord origin;  // x 0, y 0
  // The returned record holds the old position and belongs to the caller. The members move by the
  // same offset as the group, here -110, -95, which takes the ellipse from 310, 195 to 200, 100.
  std::unique_ptr<StateRecord> previous(group.SwapState(&origin));
  EXPECT_EQ((std::vector<int>{previous->x, previous->y}), (std::vector<int>{110, 95}));
  EXPECT_EQ(Box(group), (std::vector<int>{0, 0, 220, 140}));
  EXPECT_EQ(Box(p.rect), (std::vector<int>{0, 0, 50, 50}));
  EXPECT_EQ(Box(p.circ), (std::vector<int>{200, 100, 20, 40}));

  // Hide and Show reach every member as well as the group.
  group.Hide();
  EXPECT_EQ((std::vector<int>{group.visible, p.rect.visible, p.circ.visible}),
            (std::vector<int>{0, 0, 0}));
  group.Show();
  EXPECT_EQ((std::vector<int>{group.visible, p.rect.visible, p.circ.visible}),
            (std::vector<int>{1, 1, 1}));
}

TEST(GroupTest, HitOnlyOnAMember) {
  Pair p;
  GroupObject group(p.list, 2, 30);
  EXPECT_EQ(group.Contains(120, 120), 1);
  EXPECT_EQ(group.Contains(310, 220), 1);
  // A hit needs a member's area. Being inside the group's box is not enough.
  EXPECT_EQ(group.Contains(200, 150), 0);  // inside the group's box, between the members
  // This point lies inside the 5-pixel margin of GetBBox but on neither member, so it misses.
  EXPECT_EQ(group.Contains(96, 200), 0);
}

TEST(GroupTest, NumberingDepthFirst) {
  FilledRect a(0, 0, 1, 1, 0, -1), b(0, 0, 1, 1, 0, -1), c(0, 0, 1, 1, 0, -1);
  DrawObject* three[3] = {&a, &b, &c};
  GroupObject flat(three, 3, -1);
  int counter = 20;
  // SetNumber gives the group the counter's value and each member the next value up, leaving the
  // counter at the last number given: 20 becomes 20, 21, 22, 23, and the counter ends at 23.
  flat.SetNumber(&counter);
  EXPECT_EQ((std::vector<int>{flat.number, a.number, b.number, c.number, counter}),
            (std::vector<int>{20, 21, 22, 23, 23}));

  FilledRect d(0, 0, 1, 1, 0, -1);
  DrawObject* innerList[2] = {&b, &c};
  GroupObject inner(innerList, 2, -1);
  DrawObject* outerList[3] = {&a, &inner, &d};
  GroupObject outer(outerList, 3, -1);
  counter = 10;
  // Numbers go depth first, one after another. The inner group takes 12 before its own members
  // take 13 and 14, and d comes after them with 15.
  outer.SetNumber(&counter);
  EXPECT_EQ((std::vector<int>{outer.number, a.number, inner.number, b.number, c.number, d.number,
                              counter}),
            (std::vector<int>{10, 11, 12, 13, 14, 15, 15}));
  GroupObject empty(nullptr, 0, -1);
  counter = 5;
  // An empty group takes the counter's value and leaves the counter as it was.
  empty.SetNumber(&counter);
  EXPECT_EQ((std::vector<int>{empty.number, counter}), (std::vector<int>{5, 5}));
}

TEST(GroupTest, CloneCopiesMembersWithTheirPositions) {
  Pair p;
  p.rect.position = 4;
  p.circ.position = 9;
  TavoPointer pointer;  // not copied: left out of the copy
  DrawObject* innerList[2] = {&p.circ, &pointer};
  GroupObject inner(innerList, 2, 40);
  inner.position = 7;
  DrawObject* outerList[2] = {&p.rect, &inner};
  GroupObject group(outerList, 2, 41);
  group.position = 3;
  group.selection = 1;

  // Clone copies the members deeply. The top copy keeps the number but not the position or the
  // selection, while a copied nested group keeps its position, and the pointer is left out, so the
  // inner copy counts 1.
  GroupObject* copy = group.Clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ((std::vector<int>{copy->number, copy->position, copy->selection, copy->count}),
            (std::vector<int>{41, 0, 0, 2}));
  DrawObject* rectCopy = copy->members[0];
  ASSERT_NE(rectCopy, &p.rect);
  EXPECT_EQ(rectCopy->GetType(), TYPE_FILLED_RECT);
  // The copied member carries the grouped mark -1 and keeps its position and number.
  EXPECT_EQ((std::vector<int>{rectCopy->position, rectCopy->selection, rectCopy->number}),
            (std::vector<int>{4, -1, 5}));
  ASSERT_EQ(copy->members[1]->GetType(), TYPE_GROUP);
  GroupObject* innerCopy = static_cast<GroupObject*>(copy->members[1]);
  EXPECT_NE(innerCopy, &inner);
  EXPECT_EQ((std::vector<int>{innerCopy->number, innerCopy->position, innerCopy->count}),
            (std::vector<int>{40, 7, 1}));
  DrawObject* circCopy = innerCopy->members[0];
  EXPECT_EQ((std::vector<int>{circCopy->GetType(), circCopy->position, circCopy->number}),
            (std::vector<int>{TYPE_FILLED_CIRC, 9, 6}));
  // The box is that of the copies: the pointer's part of it is gone.
  EXPECT_EQ(Box(group), (std::vector<int>{0, 0, 320, 240}));
  // The copy's box is recomputed from its own members.
  EXPECT_EQ(Box(*copy), (std::vector<int>{100, 100, 220, 140}));
  // The originals are untouched.
  EXPECT_EQ((std::vector<int>{p.rect.selection, p.rect.position, inner.position}),
            (std::vector<int>{-1, 4, 7}));
  // The caller owns the copies: the group first, or the members first.
  delete copy;
  // Destroying a group leaves its members alive and sets their selection to 0, so the caller must
  // still delete every member.
  EXPECT_EQ(rectCopy->selection, 0);
  delete circCopy;
  // Destroying a member takes it out of the group that holds it, so the inner copy's count drops
  // to 0.
  EXPECT_EQ(innerCopy->count, 0);
  delete innerCopy;
  delete rectCopy;
}

// The count is that of the member elements, so that the group reads back
// with the count it writes.
TEST(GroupTest, WriteSkipsWhatItsMembersSkip) {
  // A rectangle of width 0 writes no element. The outer group therefore writes count=1, not 2.
  FilledRect flat(10, 10, 0, 20, 1, -1);
  FilledRect rect(10, 10, 20, 20, 1, -1);
  rect.position = 3;
  DrawObject* innerList[1] = {&rect};
  GroupObject inner(innerList, 1, -1);
  DrawObject* list[2] = {&flat, &inner};
  GroupObject group(list, 2, -1);
  const std::string element =
      "<GROUP count=1>\n<GROUP count=1>\n"
      "<FILLEDRECT x=10 y=10 width=20 height=20 fcolor=1 position=3></FILLEDRECT>\n"
      "</GROUP>\n</GROUP>\n";
  EXPECT_EQ(WrittenText([&](FILE* f) { group.Write(f); }), element);
  // A group writes nothing to a template or to PostScript, whatever its members are.
  EXPECT_EQ(WrittenText([&](FILE* f) {
              group.WriteTemplate(f);
              group.WritePostScript(f);
            }),
            "");
}

TEST(GroupTest, RecordNamesAtMostFiveHundredMembers) {
  Pair p;
  GroupObject group(p.list, 2, 30);
  int length = 0;
  // The record always has 4048 bytes. The word at 20 is the group's number, 32 is Encode's first
  // argument and 44 is the member count. Member numbers sit at 52 + 8 × i.
  std::unique_ptr<MessageRecord> record(group.Encode(7, &length));
  EXPECT_EQ(length, 4048);
  EXPECT_EQ(record->bytes, RecordWords(4048, {{12, 3}, {20, 30}, {24, 10}, {32, 7}, {36, 1},
                                              {40, 1}, {44, 2}, {52, 5}, {60, 6}}));

  std::vector<std::unique_ptr<FilledRect>> many;
  std::vector<DrawObject*> list;
  for (int i = 0; i < 600; i++) {
    many.push_back(std::make_unique<FilledRect>(i, 0, 1, 1, 0, 1000 + i));
    list.push_back(many.back().get());
  }
  GroupObject big(list.data(), 600, 2);
  record.reset(big.Encode(0, &length));
  // 4048 = 48 + 8 × 500, so the record has room for 500 member slots of 8 bytes whatever the
  // count.
  EXPECT_EQ(length, 4048);
  ASSERT_EQ(record->length(), 4048u);
  RecordView view(record->data(), record->length());
  // The 600 members are cut to 500. The last slot, i = 499, has its number at 52 + 3992 = 4044,
  // which is 1000 + 499.
  EXPECT_EQ(view.Word(44), 500);  // the count that the record can carry
  EXPECT_EQ(view.Word(52), 1000);
  EXPECT_EQ(view.Word(52 + 8 * 499), 1499);
  EXPECT_EQ(view.Word(48 + 8 * 499), 0);
}

TEST(UngroupTest, OnlyTheDissolveRecord) {
  UngroupObject marker(12);
  int length = 0;
  // The marker's record is 36 bytes. The word at 20 is the marker's constructor value and the word
  // at 32 is Encode's argument.
  std::unique_ptr<MessageRecord> record(marker.Encode(3, &length));
  EXPECT_EQ(length, 36);
  EXPECT_EQ(record->bytes, RecordWords(36, {{12, 13}, {20, 12}, {24, 18}, {32, 3}}));
  EXPECT_EQ(marker.GetType(), 201);
  // The marker cannot be copied, keeps no state and writes nothing in any format.
  EXPECT_EQ(marker.Clone(), nullptr);
  EXPECT_EQ(marker.SwapState(nullptr), nullptr);
  EXPECT_EQ(WrittenText([&](FILE* f) {
              marker.Write(f);
              marker.WriteTemplate(f);
              marker.WritePostScript(f);
            }),
            "");
}

class GroupDrawTest : public ::testing::Test {
 protected:
  // Every drawing test needs an open 400 x 300 target; setup fails the test when it cannot be
  // opened.
  void SetUp() override { ASSERT_TRUE(target.Open(400, 300)); }
  void TearDown() override { target.Close(); }
  DrawTarget target;
};

TEST_F(GroupDrawTest, MembersAndTheirHandlesOnlyAtZoomOne) {
  Pair p;
  GroupObject group(p.list, 2, 30);
  group.selection = 1;
  // At zoom 1.5 the members are drawn scaled, with the rectangle at 150, 150 and 75 x 75, but a
  // selected group draws no handles.
  group.Draw(1.5f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 150, 150, 75, 75, PixelTable[4]), 75 * 75);
  EXPECT_EQ(HandlePixels(target, target.pixmap), 0);

  target.Clear();
  group.Draw(1.0f, 0, 0);
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    // At zoom 1 the same picture reaches both the window and the backing pixmap.
    EXPECT_EQ(target.Count(d, 110, 110, 30, 30, PixelTable[4]), 900);
    EXPECT_EQ(target.At(d, 310, 220), PixelTable[2]);
    // The handle pixels total 8 × 64. They are squares set on the members' boxes, such as the one
    // starting at 100 - 4 = 96 on the rectangle's corner.
    EXPECT_EQ(HandlePixels(target, d), 8 * 64);
    EXPECT_TRUE(HandleSquareAt(target, d, 96, 96));    // a corner of the rectangle
    EXPECT_TRUE(HandleSquareAt(target, d, 296, 216));  // the left of the ellipse
  }
  // Drawing the handles leaves each member's mark at -1 again.
  EXPECT_EQ((std::vector<int>{p.rect.selection, p.circ.selection}), (std::vector<int>{-1, -1}));

  // Not selected: the members only.
  target.Clear();
  group.selection = 0;
  group.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(HandlePixels(target, target.pixmap), 0);
  EXPECT_EQ(target.Count(target.pixmap, 100, 100, 50, 50, PixelTable[4]), 2500);
}

TEST_F(GroupDrawTest, NestedHandlesAndShapes) {
  Pair p;
  DrawObject* innerList[1] = {&p.circ};
  GroupObject inner(innerList, 1, 1);
  DrawObject* outerList[2] = {&p.rect, &inner};
  GroupObject outer(outerList, 2, 2);
  outer.selection = 1;
  // The nested group's handles come to the same 8 × 64 pixels, and every level's mark, the inner
  // group's included, is -1 again afterwards.
  outer.DrawHandles(1.0f);
  target.Sync();
  EXPECT_EQ(HandlePixels(target, target.pixmap), 8 * 64);
  EXPECT_EQ((std::vector<int>{p.rect.selection, inner.selection, p.circ.selection}),
            (std::vector<int>{-1, -1, -1}));

  target.Clear();
  SetDrawColour(PixelTable[5]);
  SetDrawFunction(GXcopy);
  SetLineAttr(1, 0, 0);
  // DrawShape uses the colour, function and line set just before it and draws outlines only, so
  // the inside of the rectangle stays white.
  outer.DrawShape(0, 0, 1.0f);
  target.Sync();
  EXPECT_EQ(target.At(target.pixmap, 100, 120), PixelTable[5]);  // the rectangle's outline
  EXPECT_EQ(target.At(target.pixmap, 120, 120), target.white);
  EXPECT_GT(target.Count(target.pixmap, 295, 195, 30, 50, PixelTable[5]), 0);
}

TEST(GroupLifetimeTest, MembersOutliveTheGroupAndTheGroupForgetsDestroyedMembers) {
  FilledRect* a = new FilledRect(0, 0, 10, 10, 0, 1);
  FilledRect* b = new FilledRect(20, 0, 10, 10, 0, 2);
  // The first rectangle is named twice, so the group's count starts at 3.
  DrawObject* list[3] = {a, b, a};  // a member may be named twice
  GroupObject* group = new GroupObject(list, 3, 3);
  GroupObject* other = new GroupObject(list, 2, 4);
  // Deleting a member removes every entry for it from every group that holds it: here 3 entries
  // become 1.
  delete a;  // both groups let go of it
  EXPECT_EQ(group->count, 1);
  EXPECT_EQ(group->members[0], b);
  EXPECT_EQ(group->members[1], nullptr);
  EXPECT_EQ(other->count, 1);
  // The group keeps working on the members that are left.
  group->Move(1, 1);
  group->Hide();
  EXPECT_EQ(b->x, 21);
  EXPECT_EQ(WrittenText([&](FILE* f) { group->Write(f); }).substr(0, 16), "<GROUP count=1>\n");
  delete group;
  EXPECT_EQ(b->selection, 0);
  // b is marked again so that destroying the second group can be seen to reset it too.
  b->selection = -1;
  delete other;
  EXPECT_EQ(b->selection, 0);
  delete b;
}

TEST(GroupLifetimeTest, DocumentDestroysGroupsAndMembersOnce) {
  // Built by the receiver: members and groups in the layer.
  TavoPageList* doc = new TavoPageList;
  TavoPage* page = doc->CurrentPage();
  TavoDrawList* layer = page->CurrentLayer();
  FilledRect* a = new FilledRect(0, 0, 10, 10, 0, 1);
  FilledRect* b = new FilledRect(20, 0, 10, 10, 0, 2);
  FilledRect* c = new FilledRect(40, 0, 10, 10, 0, 3);
  for (DrawObject* o : {a, b, c}) page->AddObject(layer, o);
  DrawObject* innerList[2] = {a, b};
  GroupObject* inner = new GroupObject(innerList, 2, 4);
  page->AddObject(layer, inner);
  DrawObject* outerList[2] = {inner, c};
  GroupObject* outer = new GroupObject(outerList, 2, 5);
  page->AddObject(layer, outer);
  // A member taken out and destroyed while its group lives.
  page->RemoveObject(layer, b);
  EXPECT_EQ(inner->count, 1);
  // A group destroyed while its members stay.
  FilledRect* d = new FilledRect(60, 0, 10, 10, 0, 6);
  page->AddObject(layer, d);
  DrawObject* loneList[1] = {d};
  GroupObject* lone = new GroupObject(loneList, 1, 7);
  page->AddObject(layer, lone);
  // Removing the group destroys it but leaves d in the layer, no longer marked as grouped.
  page->RemoveObject(layer, lone);
  EXPECT_EQ(d->selection, 0);
  // The document destroys each remaining member and group once, with nesting across groups.
  delete doc;

  // Read from a file: the group in the layer, its members only in the
  // display list. The document destroys the group and leaves the members.
  doc = new TavoPageList;
  page = doc->CurrentPage();
  FilledRect* m = new FilledRect(0, 0, 10, 10, 0, -1);
  DrawObject* fileList[1] = {m};
  GroupObject* filed = new GroupObject(fileList, 1, -1);
  page->AddObject(page->CurrentLayer(), filed);
  page->AddGroupMembers(page->CurrentLayer(), filed);
  // AddGroupMembers puts the members into the display list next to the group, which gives 2
  // entries.
  EXPECT_EQ(page->displayList->Count(), 2);
  delete doc;
  // The member is left alive with its selection at 0, so the test deletes it.
  EXPECT_EQ(m->selection, 0);
  delete m;
}

// Runs the body on a thread with a small stack, so that work that recursed
// once per nesting level would overflow it.
void OnSmallStack(void (*body)()) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // A stack of 128 KiB is far too small for 4000 nested calls. The work is run on it to check that
  // nothing recurses once per level.
  pthread_attr_setstacksize(&attributes, 128 * 1024);
  pthread_t thread;
  // A lambda with no captures converts to the start routine pthread needs. The body travels
  // through the void* argument.
  ASSERT_EQ(pthread_create(&thread, &attributes, [](void* f) -> void* {
              reinterpret_cast<void (*)()>(f)();
              return nullptr;
            }, reinterpret_cast<void*>(body)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST(GroupLifetimeTest, NestingWithoutADepthLimit) {
  OnSmallStack([] {
    // Each group holds the one before it, as data units can build them.
    constexpr int kDepth = 4000;
    FilledRect* leaf = new FilledRect(10, 10, 5, 5, 0, 0);
    std::vector<GroupObject*> groups;
    DrawObject* previous = leaf;
    for (int i = 0; i < kDepth; i++) {
      // &previous serves as an array of one. The group keeps its own copy, so changing previous
      // afterwards is harmless.
      GroupObject* g = new GroupObject(&previous, 1, i + 1);
      groups.push_back(g);
      previous = g;
    }
    GroupObject* top = groups.back();
    top->Move(5, 5);
    EXPECT_EQ((std::vector<int>{leaf->x, groups[0]->x, top->x}), (std::vector<int>{15, 15, 15}));
    top->Hide();
    EXPECT_EQ(leaf->visible, 0);
    top->Show();
    EXPECT_EQ(leaf->visible, 1);
    EXPECT_EQ(top->Contains(17, 17), 1);
    // The leaf moved to 15, 15 with size 5. Adding the margin of 5 gives 10, 10 to 25, 25.
    EXPECT_EQ(BBox(*top), (std::vector<int>{10, 10, 25, 25}));
    top->selection = 1;
    top->DrawHandles(1.0f);  // no target: nothing drawn, the marks go back
    EXPECT_EQ((std::vector<int>{leaf->selection, groups[0]->selection}), (std::vector<int>{-1, -1}));
    int counter = 0;
    top->SetNumber(&counter);
    // The 4001 objects take the numbers 0 to 4000 from the top down. The leaf gets the last one,
    // and the counter ends there.
    EXPECT_EQ(counter, kDepth);
    EXPECT_EQ(leaf->number, kDepth);
    const size_t leafText = WrittenText([&](FILE* f) { leaf->Write(f); }).size();
    EXPECT_EQ(WrittenText([&](FILE* f) { top->Write(f); }).size(),
              static_cast<size_t>(kDepth) * (16 + 9) + leafText);
    GroupObject* copy = top->Clone();
    // Destroyed from the top down for the original, from the bottom up for the copy.
    std::vector<DrawObject*> copies;
    // Walks the copy down through each group's only member, gathering the 4000 group copies and
    // the leaf copy.
    for (DrawObject* g = copy; g;
         g = g->GetType() == TYPE_GROUP ? static_cast<GroupObject*>(g)->members[0] : nullptr)
      copies.push_back(g);
    EXPECT_EQ(copies.size(), static_cast<size_t>(kDepth) + 1);
    // The originals are deleted from the top down and the copies from the bottom up. Both orders
    // must work without recursion.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) delete *it;
    delete leaf;
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) delete *it;
  });
}

}  // namespace
