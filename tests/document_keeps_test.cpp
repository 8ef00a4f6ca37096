// What a written document keeps when it is read and written again: page
// files and applications as they were named, texts without characters and
// pages without layers written as they read back, and sizes that no file
// can carry replaced by one it can.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "document/Application.h"
#include "document/PageObject.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "objects/FilledRect.h"
#include "objects/GroupObject.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TagText.h"
#include "text/Char.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

std::vector<DrawObject*> LayerObjects(const TavoPage* page, int layer = 0) {
  std::vector<DrawObject*> objects;
  page->Layer(layer)->ForEach([&](void* o) { objects.push_back(static_cast<DrawObject*>(o)); });
  return objects;
}

// A text as a text unit makes it, before any of its characters arrive.
Text* TextWithoutCharacters(int x, int y) {
  return new Text(x, y, 0, 0, 4, nullptr, 0, 24.0f, 0, "Helvetica", -1, 1.0f);
}

// The page pixels that the page draws, on white.
std::vector<unsigned long> DrawnPixels(DrawTarget* target, TavoPage* page) {
  target->Clear();
  page->Draw(1.0f, 0, 0);
  target->Sync();
  return target->AllPixels(target->pixmap);
}

// A page file between two boxes in the stacking order, first in its layer,
// and two applications: the file is named, not copied, and keeps its place;
// the applications keep their names (a blank as '_') and time windows.
TEST(DocumentKeepsTest, PageFilesAndApplicationsAreWrittenAsTheyAreRead) {
  std::string dir = MakeTempDir("keeps") + "/";
  // A red 20 x 10 box at page (10, 10).
  WriteFile(dir + "p.wb",
            "<DOC>\n<FILLEDRECT x=10 y=1004 width=20 height=10 fcolor=1></FILLEDRECT>\n</DOC>\n");
  TavoPageList document;
  TavoPage* page = document.Page(0);
  FilledRect* below = new FilledRect(0, 0, 40, 40, 3, -1);
  page->AddObject(page->CurrentLayer(), new PageObject(dir.c_str(), "p.wb"));
  page->AddObject(page->CurrentLayer(), below);
  page->AddObject(page->CurrentLayer(), new FilledRect(20, 0, 40, 40, 4, -1));
  page->ToBottom(below);
  page->applications.emplace_back(new Application(5, 90, dir.c_str(), "demo", 3));
  page->applications.emplace_back(new Application(-7, 0, dir.c_str(), "two words", 4));

  const std::string text = WrittenTags(&document);
  EXPECT_EQ(text,
            "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n"
            "<TAVOPAGE fname=p.wb position=2></TAVOPAGE>\n"
            "<FILLEDRECT x=0 y=0 width=40 height=40 fcolor=3 position=1></FILLEDRECT>\n"
            "<FILLEDRECT x=20 y=0 width=40 height=40 fcolor=4 position=3></FILLEDRECT>\n"
            "</LAYER>\n"
            "<APP filename=demo begin=5 end=90></APP>\n"
            "<APP filename=two_words begin=-7 end=0></APP>\n"
            "</PAGE>\n</DOC>\n");

  auto read = DocumentFromText(text, dir.c_str());
  ASSERT_EQ(read->Count(), 1);
  TavoPage* back = read->Page(0);
  std::vector<DrawObject*> objects = LayerObjects(back);
  ASSERT_EQ(objects.size(), 3u);
  ASSERT_EQ(objects[0]->GetType(), TYPE_PAGE_OBJECT);
  PageObject* file = static_cast<PageObject*>(objects[0]);
  EXPECT_EQ(file->fileName, "p.wb");
  ASSERT_NE(file->objects[0], nullptr) << "the page file is read from the document's directory";
  EXPECT_EQ(file->objects[0]->y, 10);
  EXPECT_EQ(file->objects[1], nullptr);
  ASSERT_EQ(back->applications.size(), 2u);
  EXPECT_STREQ(back->applications[0]->filename, "demo");
  EXPECT_STREQ(back->applications[0]->directory, dir.c_str());
  EXPECT_EQ(back->applications[0]->begin, 5);
  EXPECT_EQ(back->applications[0]->end, 90);
  EXPECT_FALSE(back->applications[0]->running) << "reading starts nothing";
  EXPECT_STREQ(back->applications[1]->filename, "two_words");
  EXPECT_EQ(back->applications[1]->begin, -7);
  EXPECT_EQ(WrittenTags(read.get()), text);

  // The upper box hides the right half of the page file's red box, before
  // and after.
  DrawTarget target;
  ASSERT_TRUE(target.Open(80, 60));
  std::vector<unsigned long> drawn = DrawnPixels(&target, page);
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[1]), 100);
  EXPECT_EQ(DrawnPixels(&target, back), drawn);
  target.Close();
}

// Applications stand after the layers and the overlay pages, wherever the
// file puts them; a page whose children are its objects keeps them too.
TEST(DocumentKeepsTest, ApplicationsAreReadWhereverThePageHoldsThem) {
  struct Case {
    const char* what;
    const char* page;
    size_t objects, applications, overlays;
  } cases[] = {
      {"after the layers", "<LAYER><FILLEDRECT width=2 height=2></FILLEDRECT></LAYER>"
                           "<APP filename=a></APP><APP filename=b></APP>", 1, 2, 0},
      {"after the overlay pages", "<LAYER></LAYER><DOC><PAGE></PAGE></DOC><APP filename=a></APP>",
       0, 1, 1},
      {"among the page's objects", "<FILLEDRECT width=2 height=2></FILLEDRECT>"
                                   "<APP filename=a></APP><FILLEDRECT width=2 height=2>"
                                   "</FILLEDRECT>", 2, 1, 0},
      {"inside a layer, where no object is one", "<LAYER><APP filename=a></APP></LAYER>", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto read = DocumentFromText(std::string("<DOC><PAGE>") + c.page + "</PAGE></DOC>");
    TavoPage* page = read->Page(0);
    EXPECT_EQ(LayerObjects(page).size(), c.objects);
    EXPECT_EQ(page->applications.size(), c.applications);
    EXPECT_EQ(page->overlays ? static_cast<size_t>(page->overlays->Count()) : 0u, c.overlays);
    const std::string text = WrittenTags(read.get());
    EXPECT_EQ(WrittenTags(DocumentFromText(text).get()), text);
  }
}

// A page or overlay page without layers reads back with one empty layer;
// it is written so. A page's overlay pages stay its own even then.
TEST(DocumentKeepsTest, PagesWithoutLayersAreWrittenWithTheEmptyLayerTheyReadAs) {
  struct Case {
    const char* what;
    bool pageLayer, overlay, overlayLayer;
  } cases[] = {
      {"a page without layers", false, false, false},
      {"a page without layers, with an overlay page", false, true, true},
      {"an overlay page without layers", true, true, false},
      {"neither with a layer", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TavoPageList document;
    TavoPage* page = document.Page(0);
    if (!c.pageLayer) delete static_cast<TavoDrawList*>(page->Delete(0));
    if (c.overlay) {
      page->overlays = new TavoOverlayList;
      TavoOverlay* overlay = new TavoOverlay(0);
      page->overlays->Append(overlay);
      if (c.overlayLayer)
        page->AddObject(overlay->Layer(0), new FilledRect(5, 6, 7, 8, 9, -1));
      else
        delete static_cast<TavoDrawList*>(overlay->Delete(0));
    }
    const std::string text = WrittenTags(&document);
    auto read = DocumentFromText(text);
    TavoPage* back = read->Page(0);
    EXPECT_EQ(back->Count(), 1);
    EXPECT_TRUE(LayerObjects(back).empty());
    ASSERT_EQ(back->overlays != nullptr, c.overlay) << text;
    if (c.overlay) {
      ASSERT_EQ(back->overlays->Count(), 1);
      TavoOverlay* overlay = static_cast<TavoOverlay*>(back->overlays->Head()->element);
      EXPECT_EQ(overlay->Count(), 1);
      EXPECT_EQ(overlay->Layer(0)->Count(), c.overlayLayer ? 1 : 0);
      EXPECT_EQ(overlay->resistant, 0);
    }
    EXPECT_EQ(WrittenTags(read.get()), text);
  }
}

// A text without characters would read back as nothing: it is not written,
// its group does not count it and it takes no place in the stacking order.
TEST(DocumentKeepsTest, TextsWithoutCharactersAreNotWritten) {
  TavoPageList document;
  TavoPage* page = document.Page(0);
  TavoDrawList* layer = page->CurrentLayer();
  FilledRect* grouped = new FilledRect(10, 10, 5, 5, 2, -1);
  Text* empty = TextWithoutCharacters(20, 20);
  page->AddObject(layer, new FilledRect(0, 0, 5, 5, 1, -1));
  page->AddObject(layer, TextWithoutCharacters(30, 30));
  page->AddObject(layer, grouped);
  page->AddObject(layer, empty);
  DrawObject* members[] = {empty, grouped};
  page->AddObject(layer, new GroupObject(members, 2, -1));
  Template* background = new Template;
  background->AddItem(TextWithoutCharacters(1, 1));
  document.templates->Add(background);

  const std::string text = WrittenTags(&document);
  EXPECT_EQ(text,
            "<DOC orient=bottomleft>\n<TEMPLATE name=\"Template00\">\n</TEMPLATE>\n"
            "<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n"
            "<FILLEDRECT x=0 y=0 width=5 height=5 fcolor=1 position=1></FILLEDRECT>\n"
            "<GROUP count=1>\n"
            "<FILLEDRECT x=10 y=10 width=5 height=5 fcolor=2 position=2></FILLEDRECT>\n"
            "</GROUP>\n</LAYER>\n</PAGE>\n</DOC>\n");
  auto read = DocumentFromText(text);
  std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
  ASSERT_EQ(objects.size(), 2u);
  ASSERT_EQ(objects[1]->GetType(), TYPE_GROUP);
  EXPECT_EQ(static_cast<GroupObject*>(objects[1])->count, 1);
  EXPECT_EQ(WrittenTags(read.get()), text);

  // One character makes it a text again.
  empty->first->text = std::string("k");
  EXPECT_NE(WrittenTags(&document).find("<GROUP count=2>\n<TEXT x=20 y=20"), std::string::npos);
}

// NaN and the infinities are written as the default size, which reads back;
// every finite size is written as it is.
TEST(DocumentKeepsTest, SizesThatCannotBeReadBackAreWrittenAsTheDefault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float size, read;
    const char* written;
  } cases[] = {
      {nan, 10.0f, "size=10.000000 "},
      {inf, 10.0f, "size=10.000000 "},
      {-inf, 10.0f, "size=10.000000 "},
      {-3.5f, -3.5f, "size=-3.500000 "},
      {0.0f, 0.0f, "size=0.000000 "},
      {1e30f, 1e30f, "size=1000000015047466219876688855040.000000 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    TextItem* item = new TextItem(1, 2, 0, 0, 0, 3, "hi", 2, c.size, "Courier", -1, -1, 1.0f);
    std::vector<DrawObject*> made = {
        new Text(1, 2, 0, 0, item, 0, -1, 1.0f),
        new Char(1, 2, 3, 'k', c.size, 0, "Courier", -1, 0, 1.0f),
        new Formel(1, 2, 0, 0, 3, "x", c.size, "Courier", -1),
    };
    for (DrawObject* object : made) {
      TavoPageList document;
      document.Page(0)->AddObject(document.Page(0)->CurrentLayer(), object);
      const std::string text = WrittenTags(&document);
      EXPECT_NE(text.find(c.written), std::string::npos) << text;
      EXPECT_EQ(text.find("nan"), std::string::npos) << text;
      EXPECT_EQ(text.find("inf"), std::string::npos) << text;
      auto read = DocumentFromText(text);
      std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
      ASSERT_EQ(objects.size(), 1u);
      switch (objects[0]->GetType()) {
        case TYPE_TEXT: EXPECT_EQ(static_cast<Text*>(objects[0])->first->size, c.read); break;
        case TYPE_CHAR: EXPECT_EQ(static_cast<Char*>(objects[0])->size, c.read); break;
        default: EXPECT_EQ(static_cast<Formel*>(objects[0])->size, c.read);
      }
      EXPECT_EQ(WrittenTags(read.get()), text);
    }
  }
}

}  // namespace
