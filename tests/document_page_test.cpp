#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/MessageRecord.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "objects/TavoPointer.h"
#include "tests/harness/TestShapes.h"

namespace {

using PageTest = StandInTest;

// An overlay with the given objects in layer 0, hidden as read.
TavoOverlay* OverlayOf(std::vector<DrawObject*> objects) {
  // The constructor argument is taken as the layer count: each caller uses layer 0 of overlays
  // made with 1, and an overlay made with 0 is never given objects.
  TavoOverlay* overlay = new TavoOverlay(1);
  for (DrawObject* o : objects) {
    // Objects are hidden before they join the layer, so an overlay draws nothing until
    // SetShown(true) shows them again.
    o->Hide();
    overlay->Layer(0)->Add(o);
  }
  return overlay;
}

TEST_F(PageTest, ANewPage) {
  TavoPage page;
  EXPECT_EQ(page.GetType(), 111);
  EXPECT_STREQ(page.name, "Page");
  EXPECT_EQ(page.backg, 7);
  EXPECT_EQ(page.Count(), 1);
  EXPECT_EQ(page.Current(), 0);
  EXPECT_EQ(page.counter, 0);
  EXPECT_EQ(page.marked, 0);
  EXPECT_EQ(page.Number(), -1);
  EXPECT_NE(page.CurrentLayer(), nullptr);
  EXPECT_EQ(page.overlays, nullptr);
  EXPECT_EQ(page.pageTemplate, nullptr);
  EXPECT_EQ(page.file, nullptr);
  ASSERT_NE(page.displayList, nullptr);
  TavoPage named("Intro", 3);
  EXPECT_STREQ(named.name, "Intro");
  EXPECT_EQ(named.backg, 3);
  EXPECT_EQ(named.Count(), 1);
}

TEST_F(PageTest, ObjectsGoIntoTheLayerAndTheDisplayList) {
  TavoPage page;
  TavoDrawList* layer = page.CurrentLayer();
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  TestBox* c = Box(3);
  TestGroup group({b, c}, 10);
  // The members go into the display list without joining the layer, so the display list ends up
  // holding b, c, the group and a, which makes four entries, while the layer holds two.
  page.AddGroupMembers(layer, &group);
  page.AddObject(layer, &group);
  page.AddObject(layer, a);
  page.AddObject(nullptr, Box(4));  // no layer: nothing happens
  EXPECT_EQ(layer->Count(), 2) << "the layer holds the group, not its members";
  EXPECT_EQ(page.displayList->Count(), 4);
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{2, 3, 1})) << "members drawn, the group not";

  DrawLog().clear();
  // Moving a to the bottom of the display list makes it draw before the group's members: the order
  // goes from 2,3,1 to 1,2,3.
  page.ToBottom(a);
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 2, 3}));
  DrawLog().clear();
  page.ToTop(b);
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 3, 2}));
}

TEST_F(PageTest, DeletingFromALayerLeavesTheObjectAliveAndHidden) {
  TavoPage page;
  TestBox* a = Box(1);
  TestBox* b = Box(2);
  page.AddObject(page.CurrentLayer(), a);
  page.AddObject(page.CurrentLayer(), b);
  a->selection = 1;
  int destroyed = Destroyed();
  // Unlike RemoveObject, deletion only takes a out of the layer and hides it. Nothing is
  // destroyed, and a stays in the display list, so an undo can bring it back.
  page.DeleteSelected();
  EXPECT_EQ(Destroyed(), destroyed);
  EXPECT_EQ(page.CurrentLayer()->Count(), 1);
  EXPECT_FALSE(a->visible);
  EXPECT_EQ(page.displayList->Count(), 2);
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{2}));
  // Undo: shown again and back at the end of its layer.
  a->Show();
  page.CurrentLayer()->Add(a);
  DrawLog().clear();
  page.Draw(1.0f, 0, 0);
  // Drawing follows the display list rather than the layer, so a draws first even though Add put
  // it last in its layer.
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 2})) << "it keeps its place in the stack";
}

TEST_F(PageTest, OverlaysAreHiddenUntilShownAndTakePartWhenActive) {
  TavoPage page;
  TestBox* own = Box(1);
  TestBox* first = Box(2);
  TestBox* second = Box(3);
  page.AddObject(page.CurrentLayer(), own);
  page.overlays = new TavoOverlayList;
  TavoOverlay* o1 = OverlayOf({first});
  TavoOverlay* o2 = OverlayOf({second});
  page.overlays->Append(o1)->Append(o2);
  // Overlay objects are spliced into the page's display list here. Until an overlay is both active
  // and shown, it is neither drawn nor found by LayerOf.
  page.displayList->InsertOverlays(page.overlays);
  page.overlays->SetCurrent(0);
  EXPECT_EQ(o1->marked, 1);
  EXPECT_EQ(o2->marked, 0);

  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1}));
  EXPECT_EQ(page.LayerOf(first), nullptr) << "inactive overlays are separate";

  o2->active = 1;
  o2->SetShown(true);
  DrawLog().clear();
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 3}));
  EXPECT_EQ(page.LayerOf(second), o2->Layer(0));
  EXPECT_EQ(page.LayerOf(own), page.CurrentLayer());
  EXPECT_EQ(o2->LayerOf(second), o2->Layer(0));
  EXPECT_EQ(o2->LayerOf(own), nullptr);

  own->selection = 1;
  second->selection = 1;
  first->selection = 1;  // inactive: untouched
  // DeleteSelected reaches the page's own layer and any active overlay, but not the inactive o1,
  // whose selected box stays in its layer.
  page.DeleteSelected();
  EXPECT_EQ(page.CurrentLayer()->Count(), 0);
  EXPECT_EQ(o2->Layer(0)->Count(), 0);
  EXPECT_EQ(o1->Layer(0)->Count(), 1);
  EXPECT_FALSE(own->visible);
  EXPECT_FALSE(second->visible);

  o2->SetShown(false);
  // Showing o1 makes its box visible even though o1 was never made active, and hiding o2 leaves
  // its deleted box hidden.
  o1->SetShown(true);
  EXPECT_TRUE(first->visible);
  EXPECT_FALSE(second->visible);
}

TEST_F(PageTest, OverlayListCurrentIsClampedAndMarked) {
  TavoOverlayList empty;
  // With no overlays the current index stays at 0. With three, an index of 5 clamps to the last,
  // 2, and a negative index leaves the current index at 2 here.
  empty.SetCurrent(5);
  EXPECT_EQ(empty.Current(), 0);
  EXPECT_EQ(empty.GetType(), 102);

  TavoOverlayList list;
  TavoOverlay a(1), b(1), c(0);
  list.Append(&a)->Append(&b)->Append(&c);
  list.SetCurrent(5);
  EXPECT_EQ(list.Current(), 2);
  EXPECT_EQ(c.marked, 1);
  list.SetCurrent(-1);
  EXPECT_EQ(list.Current(), 2);
  list.SetCurrent(1);
  EXPECT_EQ((std::vector<int>{a.marked, b.marked, c.marked}), (std::vector<int>{0, 1, 0}));
  list.UnmarkAll();
  EXPECT_EQ(b.marked, 0);
  EXPECT_EQ(a.GetType(), 112);
  EXPECT_EQ(c.resistant, 0);
  EXPECT_EQ(a.active, 0);
  while (list.Head()) list.Delete(0);  // the overlays live on the stack
}

TEST_F(PageTest, PageSelection) {
  TavoPage page;
  TavoDrawList* layer = page.CurrentLayer();
  TestBox* low = Box(1, 0, 0, 100, 100);
  TestBox* high = Box(2, 50, 50, 100, 100);
  TestBox* hidden = Box(3, 50, 50, 100, 100);
  page.AddObject(layer, low);
  page.AddObject(layer, high);
  page.AddObject(layer, hidden);
  hidden->Hide();
  EXPECT_EQ(page.ObjectAt(60, 60), high) << "top down, visible only";
  EXPECT_EQ(page.SelectAt(5, 5), low);
  EXPECT_EQ(page.SelectedAt(5, 5), 1);
  EXPECT_EQ(page.SelectedAt(140, 140), 0);
  EXPECT_EQ(page.PrintableCount(), 2);

  hidden->selection = 1;
  high->selection = 1;
  // Selected lists only visible selected objects, so the hidden box is left out, while
  // CopySelected below copies all three, hidden included.
  DrawObject** selected = page.Selected();
  EXPECT_EQ(selected[0], low);
  EXPECT_EQ(selected[1], high);
  EXPECT_EQ(selected[2], nullptr) << "hidden objects are not listed";
  delete[] selected;

  DrawObject** copies = page.CopySelected();
  int n = 0;
  while (copies[n]) delete copies[n++];
  delete[] copies;
  EXPECT_EQ(n, 3);

  EXPECT_EQ(page.Deselect(low), 1);
  EXPECT_EQ(page.Deselect(low), 0);
  EXPECT_EQ(page.DeselectAll(), 1);
  // The region from -10,-10 spanning 200 covers all three boxes, including the hidden one.
  EXPECT_EQ(page.SelectIn(-10, -10, 200, 200, 1.0f), 3);
  page.SelectAll();
  EXPECT_EQ(hidden->selection, 1);

  // Stacking by arrays: the order of the array is kept at the end.
  DrawObject* both[] = {low, high, nullptr};
  page.ToBottom(both);
  DrawLog().clear();
  hidden->Show();
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 2, 3}));
  DrawObject* pair[] = {hidden, low, nullptr};
  // The array's order is kept at the top: starting from 1,2,3, moving hidden and then low gives
  // 2,3,1.
  page.ToTop(pair);
  DrawLog().clear();
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{2, 3, 1}));
  page.Raise(both);
  // The expected 3,1,2 follows if each call moves an object one step. From 2,3,1, raising 2 gives
  // 3,2,1, with 1 already on top. Lowering 3 leaves it at the bottom, and lowering 1 gives 3,1,2.
  page.Lower(pair);
  DrawLog().clear();
  page.Draw(1.0f, 0, 0);
  EXPECT_EQ(DrawLog(), (std::vector<int>{3, 1, 2}));
}

TEST_F(PageTest, RemoveObjectDestroysIt) {
  TavoPage page;
  TestBox* box = new TestBox(0, 0, 5, 5, 0, 1);
  page.AddObject(page.CurrentLayer(), box);
  int destroyed = Destroyed();
  // Unlike DeleteSelected, removal takes the object out of the layer and the display list and
  // destroys it.
  page.RemoveObject(page.CurrentLayer(), box);
  EXPECT_EQ(Destroyed(), destroyed + 1);
  EXPECT_EQ(page.CurrentLayer()->Count(), 0);
  EXPECT_EQ(page.displayList->Count(), 0);
}

TEST_F(PageTest, TemplatesAreNamedByTheirPlaceAndDrawnFirst) {
  TemplateList list;
  Template t0, t1, t2;
  list.Add(&t0);
  list.Add(&t1);
  list.Add(&t2);
  // Names come from the position in the list, padded to two digits, and widen as needed: the 101st
  // template is Template100.
  EXPECT_STREQ(t0.name, "Template00");
  EXPECT_STREQ(t2.name, "Template02");
  EXPECT_EQ(t2.prev, &t1);
  EXPECT_EQ(t1.next, &t2);
  EXPECT_EQ(t2.next, nullptr);

  // A template taken over from another document is named after its new place.
  TemplateList other;
  Template moved;
  other.Add(&moved);
  EXPECT_STREQ(moved.name, "Template00");
  list.Add(&moved);
  EXPECT_STREQ(moved.name, "Template03");
  EXPECT_EQ(moved.prev, &t2);

  std::vector<Template*> many(101);
  TemplateList big;
  for (auto& t : many) {
    t = new Template;
    big.Add(t);
  }
  EXPECT_STREQ(many[100]->name, "Template100");
  for (Template* t : many) delete t;

  TestBox* under = Box(1);
  TestBox* ground = Box(2);
  under->Hide();  // templates draw without a visibility test
  TestGroup group({ground}, 10);
  t0.AddItem(under);
  t0.AddItem(&group);
  EXPECT_EQ(t0.PrintableCount(), 1);
  TavoPage page;
  page.pageTemplate = &t0;
  page.AddObject(page.CurrentLayer(), Box(3));
  page.Draw(1.0f, 0, 0);
  // The template draws first and without a visibility test, so the hidden box 1 appears. Its group
  // draws as 10, not as its member 2, and only then does the page's own box 3 draw.
  EXPECT_EQ(DrawLog(), (std::vector<int>{1, 10, 3}));
}

TEST_F(PageTest, EncodeNamesTheFile) {
  TavoPage page;
  page.backg = 5;
  page.file = strdup("docs/a-page-file-with-a-very-long-name-indeed.wb");
  int length = 0;
  std::unique_ptr<MessageRecord> record(page.Encode(4, &length));
  // Only the base name after the last slash is stored, cut to 31 characters and a NUL at offset
  // 24, so the record still takes 68 bytes.
  ASSERT_EQ(length, 68);
  ASSERT_EQ(record->length(), 68u);
  std::vector<unsigned char> expected(68, 0);
  expected[15] = 2;   // kind
  expected[23] = 4;   // number
  std::string name = "a-page-file-with-a-very-long-na";  // 31 characters and the NUL
  std::copy(name.begin(), name.end(), expected.begin() + 24);
  expected[59] = 5;   // background
  EXPECT_EQ(record->bytes, expected);

  TavoOverlay overlay(1);
  record.reset(overlay.Encode(2, &length));
  expected.assign(68, 0);
  expected[15] = 2;
  expected[23] = 2;
  // The overlay carries the default background of 7 that a new page also has, so byte 59 holds 7
  // here.
  expected[59] = 7;
  EXPECT_EQ(record->bytes, expected) << "no file: an empty name";
  EXPECT_EQ(length, 68);

  TavoPageList document("dir/lecture.wb");
  record.reset(document.Encode(9, &length));
  expected.assign(56, 0);
  expected[15] = 1;
  std::string base = "lecture.wb";
  std::copy(base.begin(), base.end(), expected.begin() + 24);
  EXPECT_EQ(record->bytes, expected);
  EXPECT_EQ(length, 56);
}

TEST_F(PageTest, ANewDocument) {
  TavoPageList document;
  EXPECT_EQ(document.GetType(), 101);
  EXPECT_STREQ(document.file, "unnamed.wb");
  EXPECT_EQ(document.zoom, 1.0f);
  EXPECT_EQ(document.counter, 1);
  EXPECT_EQ(document.Count(), 1);
  EXPECT_EQ(document.Current(), 0);
  EXPECT_EQ(document.CurrentPage()->marked, 1);
  ASSERT_NE(document.templates, nullptr);
  EXPECT_EQ(document.templates->first, nullptr);
  ASSERT_NE(document.pointer, nullptr);
  EXPECT_EQ(document.pointer->GetType(), 42);
  EXPECT_FALSE(document.pointer->visible);
  EXPECT_EQ(document.CurrentLayer(), document.CurrentPage()->Layer(0));
  TavoPageList named("talk.wb");
  EXPECT_STREQ(named.file, "talk.wb");
}

TEST_F(PageTest, TheCurrentPage) {
  TavoPageList document;
  document.Append(new TavoPage)->Append(new TavoPage);
  struct Case {
    int set, current;
  } cases[] = {{7, 2}, {-1, 2}, {1, 1}, {0, 0}, {3, 2}};
  for (const Case& c : cases) {
    document.SetCurrent(c.set);
    EXPECT_EQ(document.Current(), c.current) << c.set;
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(document.Page(i)->marked, i == c.current ? 1 : 0) << c.set << " page " << i;
  }
  // A page without layers has no current layer.
  TavoPage* bare = document.CurrentPage();
  // Delete(0) takes the page's only layer out and returns it, which leaves the current page with
  // no layers.
  delete static_cast<TavoDrawList*>(bare->Delete(0));
  EXPECT_EQ(document.CurrentLayer(), nullptr);
  TavoDrawList* fresh = new TavoDrawList;
  EXPECT_EQ(document.ReplaceCurrentLayer(fresh), nullptr);
  EXPECT_EQ(document.CurrentLayer(), fresh);
  // Replacing the layer hands the old one back to the caller. Given nullptr, the page still ends
  // up with a current layer, a new one rather than fresh.
  EXPECT_EQ(document.ReplaceCurrentLayer(nullptr), fresh);
  EXPECT_NE(document.CurrentLayer(), nullptr);
  EXPECT_NE(document.CurrentLayer(), fresh);
  delete fresh;

  // An empty document marks nothing and has no current layer.
  TavoPageList none;
  // Removing the only page leaves an empty document. SetCurrent then reports -1, and drawing the
  // current page must do nothing.
  delete static_cast<TavoPage*>(none.Delete(0));
  none.SetCurrent(0);
  EXPECT_EQ(none.Current(), -1);
  EXPECT_EQ(none.CurrentLayer(), nullptr);
  EXPECT_EQ(none.ReplaceCurrentLayer(nullptr), nullptr);
  none.DrawCurrentPage();
}

TEST_F(PageTest, DestroyingTheDocumentDestroysEachObjectOnce) {
  int destroyed = Destroyed();
  TestBox* survivor = nullptr;
  TavoDrawList* remembered = nullptr;
  {
    TavoPageList document;
    TavoPage* page = document.CurrentPage();
    TavoDrawList* layer = page->CurrentLayer();
    // A group built from a data unit: its members stay in the layer, after
    // it as well as before it, and a group can be a member of a group.
    TestBox* a = new TestBox(0, 0, 1, 1, 0, 1);
    TestBox* b = new TestBox(0, 0, 1, 1, 0, 2);
    TestBox* c = new TestBox(0, 0, 1, 1, 0, 3);
    TestGroup* inner = new TestGroup({b, c}, 20);
    TestGroup* outer = new TestGroup({a, inner}, 10);
    page->AddObject(layer, a);
    page->AddObject(layer, outer);
    page->AddObject(layer, inner);
    page->AddObject(layer, b);
    page->AddObject(layer, c);
    // Although a sits in the layer twice and is also a member of outer, it is counted only once
    // among the eight destroyed.
    layer->Add(a);  // the same pointer twice
    // A group read from a file: its members are only in the display list.
    TestBox* m = new TestBox(0, 0, 1, 1, 0, 4);
    TestGroup* filed = new TestGroup({m}, 30);
    // Members added this way stay out of the layer, so m is not destroyed with the document.
    page->AddGroupMembers(layer, filed);
    page->AddObject(layer, filed);
    // Objects of an overlay page.
    page->overlays = new TavoOverlayList;
    page->overlays->Append(OverlayOf({new TestBox(0, 0, 1, 1, 0, 5)}));
    // A second page, and a deleted object remembered with its layer.
    TavoPage* second = new TavoPage;
    document.Append(second);
    second->AddObject(second->CurrentLayer(), new TestBox(0, 0, 1, 1, 0, 6));
    survivor = new TestBox(0, 0, 1, 1, 0, 7);
    second->AddObject(second->CurrentLayer(), survivor);
    survivor->selection = 1;
    // The deleted survivor outlives the document because deletion only hides it, and the emptied
    // layer also stays usable afterwards.
    second->DeleteSelected();
    remembered = second->CurrentLayer();
  }
  // a, b, c, inner, outer, filed, the overlay's box and box 6; not the
  // file group's member (in no layer) and not the deleted object.
  EXPECT_EQ(Destroyed() - destroyed, 8);
  EXPECT_EQ(survivor->number, 7);
  EXPECT_EQ(remembered->Count(), 0) << "the layer stays, emptied";
  remembered->Add(survivor);  // an undo after the change of document
  EXPECT_EQ(remembered->Object(0), survivor);
  delete survivor;
}

}  // namespace
