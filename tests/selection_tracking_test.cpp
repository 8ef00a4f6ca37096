// A layer's record of its marked objects, and the stroke and group units
// that use it, against walks over the whole layer.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/FreeHand.h"
#include "objects/GroupObject.h"
#include "receiver/Globals.h"
#include "receiver/GroupHandlers.h"
#include "receiver/LineHandlers.h"
#include "receiver/ObjectLookup.h"
#include "tests/harness/TestShapes.h"

namespace {

// The marked objects as a walk over the layer finds them.
std::set<DrawObject*> MarkedByWalk(TavoDrawList* layer, bool selectedOnly) {
  std::set<DrawObject*> found;
  for (ListNode* node = layer->Head(); node; node = node->next) {
    DrawObject* object = static_cast<DrawObject*>(node->element);
    if (object && (selectedOnly ? object->selection == 1 : object->selection != 0))
      found.insert(object);
  }
  return found;
}

// The old deletion: every node whose object is selected goes, in order.
void DeleteSelectedByWalk(TavoDrawList* layer) {
  // Doomed objects are collected first and deleted after the walk, so the walk never follows next
  // from a node that the deletion has just removed.
  std::vector<DrawObject*> doomed;
  for (ListNode* node = layer->Head(); node; node = node->next) {
    DrawObject* object = static_cast<DrawObject*>(node->element);
    if (object && object->selection == 1) doomed.push_back(object);
  }
  for (DrawObject* object : doomed) {
    object->Hide();
    layer->Delete(layer->Find(object));
  }
}

// a and b change meaning with the kind: kBoxes adds the boxes numbered a to b inclusive; kStroke
// numbers the new stroke a and covers b to b + members[0]; kGroup numbers the group a and takes
// members; the rest name one object by a.
enum Kind { kBoxes, kSelect, kGroup, kStroke, kDissolve, kDeselect, kRepeat, kClone, kRemove };
struct Step {
  Kind kind;
  int a = 0, b = 0;  // numbers or a range
  std::vector<int> members = {};
};

struct Session {
  const char* name;
  std::vector<Step> steps;
};

class SelectionTracking : public ::testing::TestWithParam<Session> {
 protected:
  void SetUp() override {
    // Apply points the global document at whichever copy it steps, so the value found here is put
    // back in TearDown.
    saved_ = TheDocument;
    for (TavoPageList*& doc : docs_) {
      doc = new TavoPageList;
      // Page 0 is given number 0, the number Apply passes to FindOrCreatePage.
      doc->Page(0)->number = 0;
    }
  }
  void TearDown() override {
    for (TavoPageList* doc : docs_) delete doc;
    TheDocument = saved_;
  }

  // docs_[0] goes through the units, docs_[1] through the old walks.
  void Apply(int which, const Step& step) {
    TavoPageList* doc = docs_[which];
    TheDocument = doc;
    TavoPage* page = FindOrCreatePage(doc, 0);
    TavoDrawList* layer = page->CurrentLayer();
    switch (step.kind) {
      case kBoxes:
        // The range is inclusive and numbers may repeat: {kBoxes, 3, 6} after {kBoxes, 1, 10} adds
        // boxes 3 to 6 a second time. Box n lies at (n, 2n).
        for (int n = step.a; n <= step.b; ++n)
          page->AddObject(layer, new TestBox(n, 2 * n, 3, 4, 1, n));
        break;
      case kSelect:
        SelectObjectByNumber(doc, 0, step.a);
        break;
      case kGroup:
        if (which == 0) {
          CreateGroup(doc, 0, step.a, step.members.data(), static_cast<int>(step.members.size()));
        } else {
          // The walk copy marks each member it finds as selected, so DeleteSelectedByWalk removes
          // them together with anything selected earlier. Numbers not found are skipped.
          std::vector<DrawObject*> members;
          for (int n : step.members)
            if (DrawObject* member = FindObject(page, n)) {
              member->selection = 1;
              members.push_back(member);
            }
          // The array ends in a null pointer, and the count passed leaves it out.
          members.push_back(nullptr);
          GroupObject* group =
              new GroupObject(members.data(), static_cast<int>(members.size()) - 1, step.a);
          DeleteSelectedByWalk(layer);
          page->AddObject(layer, group);
        }
        break;
      case kStroke:
        if (which == 0) {
          CreateFreeHand(doc, 0, step.a, 1, 1, step.b, step.b + static_cast<int>(step.members[0]));
        } else {
          // {kStroke, 100, 5, {4}} gives first 5 and last 9.
          const int first = step.b, last = step.b + step.members[0];
          // On an empty layer the walk copy adds no stroke at all.
          if (layer->Count() == 0) break;
          std::vector<XPoint> points = CollectSegmentsByWalk(layer, first, last);
          DeleteSelectedByWalk(layer);
          // With no points the stroke gets a null array and a count of 0.
          XPoint* copy = points.empty() ? nullptr : new XPoint[points.size()];
          for (size_t i = 0; i < points.size(); ++i) copy[i] = points[i];
          page->AddObject(layer, new FreeHand(0, 0, 0, 0, 1, 1, copy,
                                              static_cast<int>(points.size()), step.a));
        }
        break;
      case kDissolve:
        DissolveGroup(doc, 0, step.a);
        break;
      case kDeselect:
        DeselectCurrentLayer(doc);
        break;
      case kRepeat:
        // The same object goes in again, so the layer holds it at two nodes.
        if (DrawObject* object = FindObject(page, step.a)) layer->Add(object);
        break;
      case kClone:
        if (DrawObject* object = FindObject(page, step.a))
          if (TavoObject* copy = object->Clone()) layer->Add(static_cast<DrawObject*>(copy));
        break;
      case kRemove:
        if (DrawObject* object = FindObject(page, step.a)) layer->Remove(object);
        break;
    }
  }

  TavoPageList* docs_[2] = {};
  TavoPageList* saved_ = nullptr;
};

void ExpectSameLayers(TavoDrawList* got, TavoDrawList* want) {
  // The counts must match before the lockstep walk, since g advances with w and would run off a
  // shorter list.
  ASSERT_EQ(got->Count(), want->Count());
  ListNode* g = got->Head();
  for (ListNode* w = want->Head(); w; w = w->next, g = g->next) {
    DrawObject* a = static_cast<DrawObject*>(g->element);
    DrawObject* b = static_cast<DrawObject*>(w->element);
    EXPECT_EQ(a->number, b->number);
    EXPECT_EQ(a->GetType(), b->GetType());
    // Cast to int so that a failure prints the marks as numbers.
    EXPECT_EQ(int(a->selection), int(b->selection)) << "object " << a->number;
    EXPECT_EQ(a->visible, b->visible);
    if (a->GetType() == TYPE_FREEHAND) {
      FreeHand* fa = static_cast<FreeHand*>(a);
      FreeHand* fb = static_cast<FreeHand*>(b);
      ASSERT_EQ(fa->PointCount(), fb->PointCount()) << "stroke " << a->number;
      for (int i = 0; i < fa->PointCount(); ++i) {
        EXPECT_EQ(fa->points[i].x, fb->points[i].x);
        EXPECT_EQ(fa->points[i].y, fb->points[i].y);
      }
    }
  }
}

TEST_P(SelectionTracking, TrackedMarksAndResultsMatchTheWalks) {
  int step = 0;
  for (const Step& s : GetParam().steps) {
    // Both copies take the step before any check. The tracked record of docs_[0] is then set
    // against a walk of the same layer, and the whole layer against the walk copy.
    Apply(0, s);
    Apply(1, s);
    SCOPED_TRACE(::testing::Message() << "step " << step++);
    TavoDrawList* layer = docs_[0]->Page(0)->CurrentLayer();
    std::vector<DrawObject*> marked = layer->MarkedObjects();
    // Marked objects are compared as sets, since the record's order is not checked.
    EXPECT_EQ(std::set<DrawObject*>(marked.begin(), marked.end()), MarkedByWalk(layer, false));
    // SelectedCount counts only objects whose selection is 1, while MarkedObjects covers any
    // nonzero mark.
    EXPECT_EQ(layer->SelectedCount(), static_cast<int>(MarkedByWalk(layer, true).size()));
    ExpectSameLayers(layer, docs_[1]->Page(0)->CurrentLayer());
  }
}

// Each session is a list of steps applied in order. Among the cases are ranges past the layer's
// end, empty ranges, repeated numbers, and objects held twice.
const Session kSessions[] = {
    {"StrokeTakesItsSegments", {{kBoxes, 1, 20}, {kStroke, 100, 5, {4}}, {kStroke, 101, 1, {2}}}},
    {"StrokeUnmarksASelectionAndGroupMembers",
     {{kBoxes, 1, 30}, {kSelect, 25}, {kGroup, 50, 0, {10, 11, 12}}, {kStroke, 101, 3, {3}}}},
    {"GroupDeletesOtherSelectedObjects",
     {{kBoxes, 1, 30}, {kSelect, 20}, {kSelect, 21}, {kGroup, 50, 0, {1, 2, 3}}}},
    {"RepeatedNumbersStopAtTheRoom",
     {{kBoxes, 1, 10}, {kBoxes, 3, 6}, {kStroke, 100, 3, {2}}, {kStroke, 101, 1, {9}}}},
    {"AnObjectHeldTwice",
     {{kBoxes, 1, 10}, {kRepeat, 4}, {kSelect, 4}, {kGroup, 60, 0, {7, 8}}, {kRepeat, 5},
      {kStroke, 100, 5, {0}}, {kRepeat, 6}, {kStroke, 101, 6, {0}}, {kRemove, 2}}},
    {"ClonesRemovesAndDissolves",
     {{kBoxes, 1, 12}, {kClone, 3}, {kGroup, 70, 0, {1, 2, 3}}, {kSelect, 9}, {kDissolve, 70},
      {kRemove, 3}, {kStroke, 100, 1, {4}}, {kDeselect}, {kStroke, 101, 8, {3}}}},
    {"RangeWiderThanTheLayer", {{kBoxes, 1, 5}, {kSelect, 2}, {kStroke, 100, 0, {1000}}}},
    {"RangeWithNothingInIt", {{kBoxes, 1, 5}, {kSelect, 2}, {kStroke, 100, 7, {1}}}},
};

// Each instance is named after its session, so a failure names the session that failed.
INSTANTIATE_TEST_SUITE_P(Sessions, SelectionTracking, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
