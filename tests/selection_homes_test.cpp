// Objects held by several layers at once, and more than once by one: every
// layer's record of its marked objects must follow each change of mark,
// whichever layers took the object first, let go of it or took it again.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <type_traits>
#include <vector>

#include "document/TavoDrawList.h"
#include "tests/harness/TestShapes.h"

// A mark finds its object from its own address: none may be made, copied
// or moved anywhere but as the base of a DrawObject.
static_assert(!std::is_default_constructible<SelectionMark>::value &&
                  !std::is_move_constructible<SelectionMark>::value &&
                  !std::is_default_constructible<Selectable>::value,
              "a selection mark is made only as part of a DrawObject");

namespace {

constexpr int kLayers = 3;
constexpr int kObjects = 3;

std::set<DrawObject*> MarkedByWalk(const TavoDrawList& layer, bool selectedOnly) {
  std::set<DrawObject*> found;
  for (ListNode* node = layer.Head(); node; node = node->next) {
    auto* object = static_cast<DrawObject*>(node->element);
    if (selectedOnly ? object->selection == 1 : object->selection != 0) found.insert(object);
  }
  return found;
}

// add / remove: object into or out of layer; mark: object's selection = value.
enum Kind { kAdd, kRemove, kMark };
struct Step {
  Kind kind;
  int object;
  int layerOrValue;
};

struct Session {
  const char* name;
  std::vector<Step> steps;
};

class SelectionHomes : public ::testing::TestWithParam<Session> {};

TEST_P(SelectionHomes, EveryLayerKeepsWhatAWalkFinds) {
  std::vector<std::unique_ptr<TavoDrawList>> layers;
  for (int i = 0; i < kLayers; ++i) layers.emplace_back(new TavoDrawList);
  std::vector<std::unique_ptr<TestBox>> objects;
  for (int i = 0; i < kObjects; ++i) objects.emplace_back(new TestBox(i, i, 4, 4, 1, i + 1));
  int step = 0;
  for (const Step& s : GetParam().steps) {
    DrawObject* object = objects[static_cast<size_t>(s.object)].get();
    if (s.kind == kAdd) layers[static_cast<size_t>(s.layerOrValue)]->Add(object);
    if (s.kind == kRemove) layers[static_cast<size_t>(s.layerOrValue)]->Remove(object);
    if (s.kind == kMark) object->selection = s.layerOrValue;
    ++step;
    for (const auto& layer : layers) {
      std::vector<DrawObject*> marked = layer->MarkedObjects();
      EXPECT_EQ(std::set<DrawObject*>(marked.begin(), marked.end()), MarkedByWalk(*layer, false))
          << "after step " << step;
      EXPECT_EQ(layer->SelectedCount(), static_cast<int>(MarkedByWalk(*layer, true).size()))
          << "after step " << step;
    }
  }
  // Destroyed while still held: each layer forgets it and stays usable.
  DrawObject* gone = objects.front().get();
  objects.front().reset();
  for (const auto& layer : layers)
    for (DrawObject* marked : layer->MarkedObjects()) EXPECT_NE(marked, gone);
}

const Session kSessions[] = {
    {"TwoLayersBothTold",
     {{kAdd, 0, 0}, {kAdd, 0, 1}, {kMark, 0, 1}, {kMark, 0, -1}, {kMark, 0, 0}, {kMark, 0, 1}}},
    {"FirstLayerLetsGoSecondStillTold",
     {{kAdd, 0, 0}, {kAdd, 0, 1}, {kMark, 0, 1}, {kRemove, 0, 0}, {kMark, 0, 0}, {kMark, 0, -1}}},
    {"ThirdLayerTakesTheFreedPlace",
     {{kAdd, 0, 0}, {kAdd, 0, 1}, {kRemove, 0, 0}, {kAdd, 0, 2}, {kMark, 0, 1}, {kRemove, 0, 1},
      {kMark, 0, 0}, {kAdd, 0, 0}, {kMark, 0, -1}}},
    {"HeldTwiceByOneLayerAndOnceByAnother",
     {{kAdd, 0, 1}, {kAdd, 0, 0}, {kAdd, 0, 0}, {kMark, 0, 1}, {kRemove, 0, 0}, {kMark, 0, -1},
      {kRemove, 0, 0}, {kMark, 0, 1}, {kRemove, 0, 1}, {kMark, 0, 0}}},
    {"MarkedBeforeItIsAdded",
     {{kMark, 0, 1}, {kAdd, 0, 2}, {kMark, 1, -1}, {kAdd, 1, 2}, {kAdd, 1, 0}, {kAdd, 2, 0},
      {kMark, 1, 0}, {kRemove, 1, 2}, {kMark, 1, 1}}},
    {"AllLayersThenDestroyedWhileHeld",
     {{kAdd, 0, 0}, {kAdd, 0, 1}, {kAdd, 0, 2}, {kMark, 0, 1}, {kAdd, 1, 1}, {kMark, 1, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Sessions, SelectionHomes, ::testing::ValuesIn(kSessions),
                         [](const ::testing::TestParamInfo<Session>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
