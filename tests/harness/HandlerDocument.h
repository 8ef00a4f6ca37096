// A fresh document for each handler test, with the real handlers, and
// readers for what a page holds.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "receiver/DeletedList.h"
#include "receiver/Globals.h"
#include "receiver/ObjectLookup.h"

class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = TheDocument;
    TheDeletedList.Clear();
    TheDocument = new TavoPageList;
  }
  void TearDown() override {
    TheDeletedList.Clear();
    delete TheDocument;
    TheDocument = saved_;
  }
  // A new empty document in place of the one there is.
  void Reset() {
    TheDeletedList.Clear();
    delete TheDocument;
    TheDocument = new TavoPageList;
  }
  TavoPage* PageNumbered(int p) { return FindOrCreatePage(TheDocument, p); }
  DrawObject* Find(int n, int p = 0) { return FindObject(PageNumbered(p), n); }
  // The numbers of the current layer's objects, in layer order.
  std::vector<int> LayerNumbers(int p = 0) {
    std::vector<int> numbers;
    TavoDrawList* layer = PageNumbered(p)->CurrentLayer();
    for (ListNode* node = layer->Head(); node; node = node->next)
      numbers.push_back(static_cast<DrawObject*>(node->element)->number);
    return numbers;
  }
  // The numbers in the page's display list, bottom first.
  std::vector<int> DisplayNumbers(int p = 0) {
    std::vector<int> numbers;
    for (DisplayNode* node = PageNumbered(p)->displayList->first; node; node = node->next)
      numbers.push_back(node->object->number);
    return numbers;
  }

 private:
  TavoPageList* saved_ = nullptr;
};
