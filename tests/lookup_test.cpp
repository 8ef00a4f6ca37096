// Pages and objects found by number, numbering of new objects, and the list
// of deleted objects.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawContext.h"
#include "receiver/DeletedList.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"
#include "receiver/TextHandlers.h"
#include "tests/harness/TestShapes.h"
#include "tests/harness/XServer.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// A group that numbers its members after itself, as the real one does.
class NumberingGroup : public TestGroup {
 public:
  using TestGroup::TestGroup;
  // Takes the counter's value for the group itself, then for each non-null member advances the
  // counter first and hands it on, so the members follow the group. From a counter of 0, the group
  // gets 0 and two members get 1 and 2. The counter is left at the last number used, not at the
  // next free one, just as a plain object's SetNumber leaves it unadvanced.
  void SetNumber(int* counter) override {
    number = *counter;
    for (DrawObject* member : members)
      if (member) {
        ++*counter;
        member->SetNumber(counter);
      }
  }
};

// Each test works on a fresh TavoPageList installed as TheDocument, and the previous global is
// restored afterwards.
class Lookup : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestGroups();
    // NumberNewObjects takes no document argument, so the objects these tests build must be
    // reachable through this global.
    saved_ = TheDocument;
    TheDocument = doc = new TavoPageList;
    // A new list already holds one page. It is numbered 0 so that lookups by number see it: three
    // AddPage calls give a count of 4.
    doc->Page(0)->number = 0;
  }
  void TearDown() override {
    delete doc;
    TheDocument = saved_;
  }

  // Appends at the end, so list order is call order. Numbers need not be unique.
  TavoPage* AddPage(int number) {
    TavoPage* page = new TavoPage;
    page->number = number;
    doc->Append(page);
    return page;
  }
  // Add places the box after everything already in the layer. Insert at 0 is the way to put one in
  // front.
  TestBox* Box(TavoDrawList* layer, int number) {
    TestBox* box = new TestBox(0, 0, 10, 10, 1, number);
    layer->Add(box);
    return box;
  }
  // An overlay page with one layer, appended to the page's overlays.
  TavoOverlay* AddOverlay(TavoPage* page, int active) {
    // The overlay list is created on the first overlay only.
    if (!page->overlays) page->overlays = new TavoOverlayList;
    TavoOverlay* overlay = new TavoOverlay(1);
    overlay->active = active;
    page->overlays->Append(overlay);
    return overlay;
  }

  TavoPageList* doc = nullptr;
  TavoPageList* saved_ = nullptr;
};

// FindOrCreatePage gives the first page in list order with the number. When none has it, one page
// is appended with that number, one empty layer and backg equal to the number. Pages 0, 1, 2, 1
// give a count of 4; asking for 7 appends it as index 4.
TEST_F(Lookup, FindOrCreatePageGivesTheFirstMatchOrAppends) {
  TavoPage* one = AddPage(1);
  TavoPage* two = AddPage(2);
  TavoPage* again = AddPage(1);
  (void)again;
  EXPECT_EQ(FindOrCreatePage(doc, 1), one);
  EXPECT_EQ(FindOrCreatePage(doc, 2), two);
  EXPECT_EQ(doc->Count(), 4);

  // The current page is moved to 1 before the append so that the check below shows creation leaves
  // it alone.
  doc->SetCurrent(1);
  TavoPage* seven = FindOrCreatePage(doc, 7);
  EXPECT_EQ(doc->Count(), 5);
  EXPECT_EQ(doc->Page(4), seven);
  EXPECT_EQ(seven->number, 7);
  EXPECT_EQ(seven->Count(), 1);  // one empty layer
  EXPECT_EQ(seven->backg, 7);
  EXPECT_EQ(doc->Current(), 1);
  EXPECT_EQ(FindOrCreatePage(doc, 7), seven);
}

// The earliest match wins, so twin (number 1) and shadow (number 10) are never returned. Overlays
// are searched in list order whatever their active flag, which is why 10 finds o1 in the inactive
// overlay added first.
TEST_F(Lookup, FindObjectSearchesTheLayerThenEveryOverlay) {
  TavoPage* page = doc->Page(0);
  TavoDrawList* layer = page->CurrentLayer();
  TestBox* a = Box(layer, 1);
  TestBox* m1 = Box(layer, 2);
  TestBox* m2 = Box(layer, 3);
  // m1 and m2 lie in the layer and are also members of the group. Either route gives the same
  // object for 2 and 3.
  NumberingGroup* group = new NumberingGroup({m1, m2}, 4);
  layer->Add(group);
  TestBox* twin = Box(layer, 1);  // a later object with the same number
  (void)twin;

  TavoOverlay* inactive = AddOverlay(page, 0);
  TestBox* o1 = Box(inactive->CurrentLayer(), 10);
  TavoOverlay* active = AddOverlay(page, 1);
  TestBox* o2 = Box(active->CurrentLayer(), 11);
  TestBox* shadow = Box(active->CurrentLayer(), 10);
  (void)shadow;
  TestBox* om = Box(active->CurrentLayer(), 12);
  NumberingGroup* overlayGroup = new NumberingGroup({om}, 13);
  active->CurrentLayer()->Add(overlayGroup);

  struct Case {
    int number;
    DrawObject* found;
  } cases[] = {
      {1, a},   {2, m1},           {3, m2}, {4, group}, {10, o1}, {11, o2},
      {12, om}, {13, overlayGroup}, {99, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(FindObject(page, c.number), c.found) << c.number;
  // A null page gives null rather than a search.
  EXPECT_EQ(FindObject(nullptr, 1), nullptr);
  // Only the current layer of the page is searched.
  TavoDrawList* second = new TavoDrawList;
  // Appending a layer leaves the current layer where it was, so the box numbered 50 in it stays
  // out of reach.
  page->Append(second);
  Box(second, 50);
  EXPECT_EQ(FindObject(page, 50), nullptr);
}

// Each item of a text has its own number, and a match on any item returns the owning text. Here
// the second item is renumbered to 31.
TEST_F(Lookup, FindObjectGivesTheTextForAnyOfItsItems) {
  // The display has to be open before the Text is built. It is closed and reset afterwards so that
  // later tests never see a closed display.
  DrawDisplay = OpenTestDisplay();  // items measure their fonts
  ASSERT_NE(DrawDisplay, nullptr);
  TavoDrawList* layer = doc->CurrentLayer();
  Text* text = new Text(10, 20, 0, 0, 0, "one\ntwo", 7, 12.0f, 0, "Times-Roman", 30, 1.0f);
  ASSERT_NE(text->first, nullptr);
  ASSERT_NE(text->first->next, nullptr);
  text->first->next->number = 31;
  layer->Add(text);
  EXPECT_EQ(FindObject(doc->Page(0), 30), text);
  EXPECT_EQ(FindObject(doc->Page(0), 31), text);
  EXPECT_EQ(FindObject(doc->Page(0), 32), nullptr);
  XCloseDisplay(DrawDisplay);
  DrawDisplay = nullptr;
}

// Only objects numbered -1 are numbered, from the page's counter, in layer order, group before
// members. Overlay objects follow on the same counter. The trace is group 0, m1 1, m2 2, rect 3,
// numbered kept at 40, o1 4, leaving the page counter at 5, the next free number.
TEST_F(Lookup, NumberNewObjectsNumbersGroupsMembersAndOverlays) {
  TavoPage* page = doc->Page(0);
  TavoDrawList* layer = page->CurrentLayer();
  TestBox* m1 = new TestBox(0, 0, 1, 1, 0, -1);
  TestBox* m2 = new TestBox(0, 0, 1, 1, 0, -1);
  NumberingGroup* group = new NumberingGroup({m1, m2}, -1);
  layer->Add(group);
  TestBox* rect = Box(layer, -1);
  TestBox* numbered = Box(layer, 40);
  TavoOverlay* overlay = AddOverlay(page, 0);
  TestBox* o1 = Box(overlay->CurrentLayer(), -1);

  NumberNewObjects();
  EXPECT_EQ(group->number, 0);
  EXPECT_EQ(m1->number, 1);
  EXPECT_EQ(m2->number, 2);
  EXPECT_EQ(rect->number, 3);
  EXPECT_EQ(numbered->number, 40);
  EXPECT_EQ(o1->number, 4);  // the page's counter, not the overlay's
  // o1 lies in an overlay added with active 0 and ends up hidden, while rect on the page stays
  // visible.
  EXPECT_FALSE(o1->visible);
  EXPECT_TRUE(rect->visible);
  EXPECT_EQ(page->counter, 5);
  EXPECT_EQ(overlay->counter, 0);
}

// When no object has the number, the last object walked, b, is selected again and a two-line
// complaint is printed. DeselectCurrentLayer then sets every selection in the layer back to 0.
TEST_F(Lookup, SelectionHelpersWithoutCallers) {
  TavoDrawList* layer = doc->CurrentLayer();
  TestBox* a = Box(layer, 1);
  TestBox* b = Box(layer, 2);
  SelectObjectByNumber(doc, 0, 2);
  EXPECT_EQ(b->selection, 1);
  EXPECT_EQ(a->selection, 0);
  testing::internal::CaptureStdout();
  SelectObjectByNumber(doc, 0, 9);  // none: the last one is taken, with a complaint
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fehler\n9 num, 2 dro->number\n");
  DeselectCurrentLayer(doc);
  EXPECT_EQ(a->selection + b->selection, 0);
}

// Entries are appended at the tail, and Find returns the first entry from the head whose object
// has the number, which is the oldest. Unlink removes only the entry it is given.
TEST(DeletedListTest, FindGivesTheOldestAndUnlinkTakesOnlyThatEntry) {
  DeletedList list;
  TavoDrawList layer;
  TestBox first(0, 0, 1, 1, 0, 5), second(0, 0, 1, 1, 0, 5), other(0, 0, 1, 1, 0, 6);
  EXPECT_EQ(list.Find(5), nullptr);
  list.Append(&layer, &first);
  list.Append(&layer, &other);
  list.Append(&layer, &second);

  DeletedEntry* entry = list.Find(5);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->object, &first);
  EXPECT_EQ(entry->layer, &layer);
  list.Unlink(entry);
  ASSERT_NE(list.Find(5), nullptr);
  EXPECT_EQ(list.Find(5)->object, &second);
  EXPECT_EQ(list.Find(6)->object, &other);

  // A stack entry never linked into the list.
  DeletedEntry stranger{&layer, &first, nullptr, nullptr};
  list.Unlink(&stranger);  // not held: nothing happens
  // first was unlinked above, so other is now the head.
  EXPECT_EQ(list.head->object, &other);

  // This unlinks the tail. The following Append must still link after the remaining head, with the
  // back link pointing to it.
  list.Unlink(list.Find(5));  // the last one: the list still appends after it
  list.Append(&layer, &first);
  EXPECT_EQ(list.head->next->object, &first);
  EXPECT_EQ(list.head->next->prev, list.head);
  list.Clear();
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.Find(6), nullptr);
}

// The searches as a walk, item by item in the order they are specified:
// what the indexes must answer, also when numbers repeat.
DrawObject* WalkObject(DrawObject* object, int n) {
  // The reference search checks a group's members, a null-terminated array or null, before the
  // group's own number. For a text, any item with the number returns the text itself.
  if (object->GetType() == TYPE_GROUP)
    for (DrawObject* const* m = GroupMembers(object); m && *m; ++m)
      if ((*m)->number == n) return *m;
  if (object->GetType() == TYPE_TEXT)
    for (TextItem* item = static_cast<Text*>(object)->first; item; item = item->next)
      if (item->number == n) return object;
  return object->number == n ? object : nullptr;
}

// A null layer or an empty node element yields nothing. Otherwise the first match in list order is
// returned.
DrawObject* WalkLayer(TavoDrawList* layer, int n) {
  for (ListNode* node = layer ? layer->Head() : nullptr; node; node = node->next)
    if (node->element)
      if (DrawObject* found = WalkObject(static_cast<DrawObject*>(node->element), n)) return found;
  return nullptr;
}

// Searches the current layer first, then each overlay's current layer in list order, active or
// not.
DrawObject* WalkPage(TavoPage* page, int n) {
  if (DrawObject* found = WalkLayer(page->CurrentLayer(), n)) return found;
  for (ListNode* node = page->overlays ? page->overlays->Head() : nullptr; node; node = node->next)
    if (DrawObject* found = WalkLayer(static_cast<TavoOverlay*>(node->element)->CurrentLayer(), n))
      return found;
  return nullptr;
}

// The first page with the number, or null; unlike FindOrCreatePage it never appends.
TavoPage* WalkPages(TavoPageList* doc, int n) {
  for (ListNode* node = doc->Head(); node; node = node->next)
    if (static_cast<TavoPage*>(node->element)->number == n) return static_cast<TavoPage*>(node->element);
  return nullptr;
}

constexpr int kNumbers = 12;  // few numbers, so that they repeat

// Random sessions on one page with two layers and two overlays: objects
// come and go at either end, groups take members, texts grow items,
// numbers change; after every step every number is looked up both ways.
TEST_F(Lookup, FindObjectAnswersAsTheWalkDoesThroughEveryChange) {
  DrawDisplay = OpenTestDisplay();  // text items measure their fonts
  ASSERT_NE(DrawDisplay, nullptr);
  TavoPage* page = doc->Page(0);
  page->Append(new TavoDrawList);
  AddOverlay(page, 1);
  AddOverlay(page, 0);
  // A fixed seed makes a failing step reproducible.
  std::mt19937 random(7);
  // Gives a value in [0, n). n must be positive, which is why an empty layer is guarded before
  // picking an object.
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Indexes 0 and 1 are the page's two layers; 2 and 3 are the current layers of the active and
  // then the inactive overlay.
  auto layerOf = [&](int k) {
    return k < 2 ? page->Layer(k)
                 : static_cast<TavoOverlay*>(page->overlays->At(k - 2))->CurrentLayer();
  };
  std::vector<DrawObject*> gone;  // taken out of their layers, kept alive
  std::vector<int> texts;         // the numbers the texts were made with
  for (int step = 0; step < 1500; ++step) {
    TavoDrawList* layer = layerOf(pick(4));
    int count = layer->Count();
    DrawObject* some = count ? layer->Object(pick(count)) : nullptr;
    switch (pick(9)) {
      case 0:
      case 1: Box(layer, pick(kNumbers)); break;
      case 2: layer->Insert(new TestBox(0, 0, 1, 1, 0, pick(kNumbers)), 0); break;
      case 3:
        // The object stays in its layer and becomes a group member as well. Groups are never
        // wrapped, so a group never holds another group.
        if (some && some->selection != -1 && some->GetType() != TYPE_GROUP) {
          layer->Add(new NumberingGroup({some}, pick(kNumbers)));
        }
        break;
      case 4:
        if (some && some->GetType() != TYPE_GROUP && some->selection != -1) {
          // The object may still be a member of a group left in a layer, so both searches can
          // still return it through that group.
          layer->Remove(some);
          gone.push_back(some);
        }
        break;
      case 5:
        if (some) {
          int number = pick(kNumbers);
          // For a NumberingGroup this renumbers its members consecutively after the group, so
          // numbers can pass kNumbers - 1.
          some->SetNumber(&number);
        }
        break;
      case 6:
        // A new text (no object answers for -5), or an item with a number of
        // its own for a text made before, when the lookup finds that text.
        if (texts.empty() || pick(3) == 0) {
          int number = pick(kNumbers);
          CreateText(doc, 0, number, -5, 10, 10, 0, 0, 1, "Times-Roman", 12.0f, 1);
          texts.push_back(number);
        } else {
          // kNumbers + step gives the new item a number no other object has yet, and the check
          // loop's upper bound reaches it.
          CreateText(doc, 0, kNumbers + step, texts[static_cast<size_t>(pick(static_cast<int>(texts.size())))],
                     10, 10, 0, 0, 1, "Times-Roman", 12.0f, 1);
        }
        break;
      // Switches the current layer between the page's two layers, so both searches must follow.
      case 7: page->SetCurrent(pick(2)); break;
      case 8:
        if (some && some->selection == 0 && some->GetType() != TYPE_GROUP) {
          some->selection = 1;
          layer->DeleteSelected();
          gone.push_back(some);
        }
        break;
    }
    // Every number from -1 up to the largest item number handed out so far is checked.
    for (int n = -1; n <= kNumbers + step; ++n)
      ASSERT_EQ(FindObject(page, n), WalkPage(page, n)) << "step " << step << " number " << n;
  }
  XCloseDisplay(DrawDisplay);
  DrawDisplay = nullptr;
}

TEST_F(Lookup, FindOrCreatePageAnswersAsTheWalkDoesThroughEveryChange) {
  std::mt19937 random(11);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 1500; ++step) {
    switch (pick(4)) {
      case 0: AddPage(pick(kNumbers)); break;
      case 1: {
        TavoPage* page = new TavoPage;
        page->number = pick(kNumbers);
        // The position lies in [0, Count - 1], so an insert never lands at the end.
        doc->Insert(page, pick(doc->Count()));
        break;
      }
      case 2:
        // At least one page always remains. Delete hands back the removed page, freed here.
        if (doc->Count() > 1) delete static_cast<TavoPage*>(doc->Delete(pick(doc->Count())));
        break;
      case 3: {
        int number = pick(kNumbers);
        doc->Page(pick(doc->Count()))->SetNumber(&number);
        break;
      }
    }
    // Page 0 always exists, so the current page is valid before each lookup.
    doc->SetCurrent(0);
    // 12 and 13 are never given by the random steps, so a page with them exists only once
    // FindOrCreatePage has appended it.
    int n = pick(kNumbers + 2);
    TavoPage* expected = WalkPages(doc, n);
    int count = doc->Count();
    TavoPage* found = FindOrCreatePage(doc, n);
    if (expected) {
      ASSERT_EQ(found, expected) << "step " << step;
      ASSERT_EQ(doc->Count(), count);
    } else {
      ASSERT_EQ(doc->Count(), count + 1) << "step " << step;
      ASSERT_EQ(doc->Page(count), found);
      ASSERT_EQ(found->number, n);
    }
  }
}

TEST(DeletedListTest, FindAndUnlinkAnswerAsTheWalkDoes) {
  DeletedList list;
  TavoDrawList layer;
  std::vector<TestBox*> boxes;
  // The numbers are i % 12, so 0 to 7 belong to two boxes each from the start.
  for (int i = 0; i < 20; ++i) boxes.push_back(new TestBox(0, 0, 1, 1, 0, i % kNumbers));
  std::mt19937 random(5);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto walk = [&list](int n) {
    for (DeletedEntry* e = list.head; e; e = e->next)
      if (e->object->number == n) return e;
    return static_cast<DeletedEntry*>(nullptr);
  };
  for (int step = 0; step < 3000; ++step) {
    switch (pick(4)) {
      case 0:
      // A box can be appended more than once, giving several entries for one object.
      case 1: list.Append(&layer, boxes[static_cast<size_t>(pick(20))]); break;
      // Find gives null when no entry has the number, so Unlink must also accept null.
      case 2: list.Unlink(list.Find(pick(kNumbers))); break;
      case 3: {
        int number = pick(kNumbers);
        // Renumbering a box changes which entry Find must return without touching the list.
        boxes[static_cast<size_t>(pick(20))]->SetNumber(&number);
        break;
      }
    }
    if (pick(5) == 0) {
      // Any entry of the list, not only the first of its number.
      std::vector<DeletedEntry*> entries;
      for (DeletedEntry* e = list.head; e; e = e->next) entries.push_back(e);
      if (!entries.empty()) list.Unlink(entries[static_cast<size_t>(pick(static_cast<int>(entries.size())))]);
    }
    for (int n = 0; n < kNumbers; ++n) ASSERT_EQ(list.Find(n), walk(n)) << "step " << step;
    DeletedEntry* prev = nullptr;
    // After every step, each back link must point to the entry before it in the forward chain.
    for (DeletedEntry* e = list.head; e; prev = e, e = e->next) ASSERT_EQ(e->prev, prev);
  }
  // The list is cleared before the boxes its entries point to are deleted.
  list.Clear();
  for (TestBox* box : boxes) delete box;
}

}  // namespace
