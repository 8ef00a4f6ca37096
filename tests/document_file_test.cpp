// Document files: the containers read from their elements with their
// defaults and unexpected children, the text that the containers write,
// and documents that read back into exactly the file they came from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/DisplayList.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "objects/DrawObject.h"
#include "objects/FilledRect.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TagText.h"

namespace {

// What the system writes for a document of two templates and two pages, the
// first on the second template with two layers, a group and two overlay
// pages. The group writes no position and takes no number.
const char kDocument[] =
    "<DOC orient=bottomleft>\n"
    "<TEMPLATE name=\"Template00\">\n"
    "<FILLEDRECT x=0 y=0 width=1280 height=40 fcolor=12 position=0></FILLEDRECT>\n"
    "</TEMPLATE>\n"
    "<TEMPLATE name=\"Template01\">\n"
    "<OUTLINERECT x=10 y=10 width=100 height=50 fcolor=4 linewidth=2 linestyle=1 position=0>"
    "</OUTLINERECT>\n"
    "</TEMPLATE>\n"
    "<PAGE backg=3 name=\"Intro\" template=\"Template01\">\n"
    "<LAYER orient=bottomleft>\n"
    "<FILLEDRECT x=10 y=20 width=30 height=40 fcolor=1 position=1></FILLEDRECT>\n"
    "<GROUP count=2>\n"
    "<FILLEDCIRC x=100 y=100 width=20 height=20 fcolor=2 position=2></FILLEDCIRC>\n"
    "<LINE x=5 y=6 width=7 height=8 fcolor=3 linewidth=1 linestyle=0 arrowstyle=0 ori=1 "
    "direction=0 position=3></LINE>\n"
    "</GROUP>\n"
    "<FREEHAND x=40 y=60 width=10 height=20 fcolor=2 count=2 linewidth=3 position=4>\n"
    "<pt x=50 y=60></pt>\n"
    "<pt x=40 y=80></pt>\n"
    "</FREEHAND>\n"
    "</LAYER>\n"
    "<LAYER orient=bottomleft>\n"
    "<OUTLINECIRC x=200 y=200 width=50 height=50 fcolor=5 linewidth=2 linestyle=3 position=5>"
    "</OUTLINECIRC>\n"
    "</LAYER>\n"
    "<DOC orient=bottomleft>\n"
    "<PAGE backg=7 resistant=0 name=\"preview\">\n"
    "<LAYER orient=bottomleft>\n"
    "<FILLEDRECT x=300 y=300 width=10 height=10 fcolor=6 position=6></FILLEDRECT>\n"
    "</LAYER>\n"
    "</PAGE>\n"
    "<PAGE backg=7 resistant=1 name=\"preview\">\n"
    "<LAYER orient=bottomleft>\n"
    "</LAYER>\n"
    "</PAGE>\n"
    "</DOC>\n"
    "</PAGE>\n"
    "<PAGE backg=7 name=\"Page\">\n"
    "<LAYER orient=bottomleft>\n"
    "</LAYER>\n"
    "</PAGE>\n"
    "</DOC>\n";

// A document read from the text of its root element.
std::unique_ptr<TavoPageList> ReadDocument(const std::string& text) {
  // Starts from a freshly constructed document, so if the text yields no root element the caller
  // gets that document untouched, with its one default page. The "./" argument is the directory
  // handed to the read.
  auto document = std::make_unique<TavoPageList>();
  std::unique_ptr<TagFile> file = ParseTags(text);
  if (file->root) document->ReadFrom(file->root, "./");
  return document;
}

// Walks the page's display list from its first node along next. The vector lists every drawn
// object bottom first, including group members and overlay objects that no layer counts.
std::vector<DrawObject*> Stack(const TavoPage* page) {
  std::vector<DrawObject*> objects;
  for (DisplayNode* n = page->displayList->first; n; n = n->next) objects.push_back(n->object);
  return objects;
}

// Follows the template chain from its head; a document without templates gives 0.
int TemplateCount(const TavoPageList& document) {
  int n = 0;
  for (Template* t = document.templates->first; t; t = t->next) ++n;
  return n;
}

// Loads kDocument from disk, checks what each element became, then writes the document and
// compares the text byte for byte with the file.
TEST(DocumentFileTest, ADocumentReadsBackIntoTheSameFile) {
  std::string dir = MakeTempDir("document");
  WriteFile(dir + "/talk.wb", kDocument);
  TavoPageList document;
  document.Load((dir + "/talk.wb").c_str());
  ASSERT_EQ(document.Count(), 2);
  EXPECT_EQ(TemplateCount(document), 2);

  TavoPage* intro = document.Page(0);
  EXPECT_STREQ(intro->name, "Intro");
  EXPECT_EQ(intro->backg, 3);
  ASSERT_NE(intro->pageTemplate, nullptr);
  // The page names "Template01", the second template element, so it resolves to the second node of
  // the template chain.
  EXPECT_EQ(intro->pageTemplate, document.templates->first->next);
  ASSERT_EQ(intro->Count(), 2);
  // A group counts as one entry of its layer, so the first layer holds the rectangle, the group
  // and the freehand, and not the two members.
  EXPECT_EQ(intro->Layer(0)->Count(), 3);
  EXPECT_EQ(intro->Layer(1)->Count(), 1);
  // Group members stand below their group, overlay objects on top.
  std::vector<DrawObject*> stack = Stack(intro);
  // Seven objects: three from the first layer, two group members and one object from the second
  // layer. The first overlay page adds its rectangle; the second overlay page's layer is empty and
  // adds nothing.
  ASSERT_EQ(stack.size(), 7u);
  const int types[] = {TYPE_FILLED_RECT, TYPE_FILLED_CIRC, TYPE_LINE, TYPE_GROUP,
                       TYPE_FREEHAND, TYPE_OUTLINE_CIRC, TYPE_FILLED_RECT};
  // The expected types run bottom first. The group's members sit directly under the group, and the
  // overlay rectangle is last, on top.
  for (size_t i = 0; i < stack.size(); i++) EXPECT_EQ(stack[i]->GetType(), types[i]) << i;
  EXPECT_EQ(stack[1]->selection, -1) << "a member of the group";
  EXPECT_EQ(stack[0]->Number(), -1);

  ASSERT_NE(intro->overlays, nullptr);
  ASSERT_EQ(intro->overlays->Count(), 2);
  TavoOverlay* overlay = intro->overlays->Overlay(0);
  // The overlay element carries resistant=0, and reading leaves such an overlay inactive but
  // marked.
  EXPECT_EQ(overlay->resistant, 0);
  EXPECT_EQ(overlay->active, 0);
  EXPECT_EQ(overlay->marked, 1);
  // The last stack entry is the first overlay page's rectangle; the page's own rectangle at the
  // bottom stays visible.
  EXPECT_EQ(stack[6]->visible, 0) << "overlay objects are hidden";
  EXPECT_EQ(stack[0]->visible, 1);
  EXPECT_EQ(intro->overlays->Overlay(1)->resistant, 1);
  EXPECT_EQ(intro->overlays->Overlay(1)->Count(), 1);

  // "Page" names no template and holds no nested DOC, so both pointers stay null.
  EXPECT_EQ(document.Page(1)->pageTemplate, nullptr);
  EXPECT_EQ(document.Page(1)->overlays, nullptr);
  EXPECT_EQ(document.Current(), 0);
  // Load reads the named file but leaves the document's file field at "unnamed.wb".
  EXPECT_STREQ(document.file, "unnamed.wb") << "a named document keeps its name";

  // The round trip must reproduce every attribute, the group's count and the nested overlay DOC
  // exactly.
  EXPECT_EQ(WrittenTags(&document), kDocument);
}

TEST(DocumentFileTest, WrittenText) {
  TavoPageList document;
  EXPECT_EQ(WrittenTags(&document),
            "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n"
            "</LAYER>\n</PAGE>\n</DOC>\n");
  // Delete hands the removed page back to the caller, who owns and frees it. With no pages left
  // the document writes nothing at all, not even an empty DOC element.
  delete static_cast<TavoPage*>(document.Delete(0));
  EXPECT_EQ(WrittenTags(&document), "") << "a document without pages";

  TavoOverlayList empty;
  EXPECT_EQ(WrittenTags(&empty), "");
  // The overlay is built from the unsigned value 200, but it is written as -56 (200 - 256). The
  // field therefore holds it as a signed byte.
  TavoOverlay overlay(static_cast<unsigned char>(200));
  EXPECT_EQ(WrittenTags(&overlay),
            "<PAGE backg=7 resistant=-56 name=\"preview\">\n<LAYER orient=bottomleft>\n"
            "</LAYER>\n</PAGE>\n");

  // Zero-sized objects write nothing; their layer is written all the same.
  TavoPage page;
  // The rectangle has width 0, so its element is omitted, while the empty LAYER element is still
  // written.
  page.AddObject(page.Layer(0), new FilledRect(1, 2, 0, 5, 1, -1));
  EXPECT_EQ(WrittenTags(&page), "<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n"
                            "</LAYER>\n</PAGE>\n");
}

TEST(DocumentFileTest, PagesWithAndWithoutLayers) {
  struct Case {
    const char* page;
    int layers;
    std::vector<int> objects;  // per layer
    int overlays;              // -1: none
  } cases[] = {
      {"<PAGE></PAGE>", 1, {0}, -1},
      {"<PAGE><LAYER><FILLEDRECT x=1 y=1 width=2 height=2></FILLEDRECT></LAYER><LAYER></LAYER>"
       "<DOC><PAGE><LAYER><FILLEDCIRC x=1 y=1 width=2 height=2></FILLEDCIRC></LAYER></PAGE></DOC>"
       "</PAGE>", 2, {1, 0}, 1},
      // After the layers only an overlay list counts, and only as the next child.
      {"<PAGE><LAYER></LAYER><FILLEDRECT x=1 y=1 width=2 height=2></FILLEDRECT><DOC><PAGE>"
       "</PAGE></DOC></PAGE>", 1, {0}, -1},
      // Objects straight in the page are its one layer; containers among them are skipped.
      {"<PAGE><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT><DOC><PAGE></PAGE></DOC>"
       "<LAYER></LAYER><FILLEDCIRC x=1 y=1 width=2 height=2></FILLEDCIRC></PAGE>", 1, {2}, -1},
      {"<PAGE><LAYER></LAYER><DOC></DOC></PAGE>", 1, {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    // Every case is wrapped in a DOC so that the page is read as the document's only page. The
    // default name "Page", background 7 and a missing template are expected whatever the case.
    auto document = DocumentFromText(std::string("<DOC>") + c.page + "</DOC>");
    ASSERT_EQ(document->Count(), 1);
    TavoPage* page = document->Page(0);
    EXPECT_STREQ(page->name, "Page");
    EXPECT_EQ(page->backg, 7);
    EXPECT_EQ(page->pageTemplate, nullptr);
    ASSERT_EQ(page->Count(), c.layers);
    // Each case lists one object count per layer, so c.objects has c.layers entries.
    for (int i = 0; i < c.layers; i++) EXPECT_EQ(page->Layer(i)->Count(), c.objects[i]);
    if (c.overlays < 0) {
      EXPECT_EQ(page->overlays, nullptr);
    } else {
      ASSERT_NE(page->overlays, nullptr);
      EXPECT_EQ(page->overlays->Count(), c.overlays);
    }
  }
  // A page without layers flips its objects as a layer without orient does.
  auto document = DocumentFromText(
      "<DOC><PAGE><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT></PAGE>"
      "<PAGE><LAYER><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT></LAYER>"
      "<LAYER orient=topleft><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT></LAYER>"
      "<LAYER orient=bottomleft><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT></LAYER>"
      "</PAGE></DOC>");
  // The flip measures from the top of a 1024-pixel page: 1024 - 100 - 10 = 914. Only a layer
  // marked orient=bottomleft keeps y=100; orient=topleft flips just as a missing orient does.
  EXPECT_EQ(document->Page(0)->Layer(0)->Object(0)->y, 914);
  EXPECT_EQ(document->Page(1)->Layer(0)->Object(0)->y, 914);
  EXPECT_EQ(document->Page(1)->Layer(1)->Object(0)->y, 914);
  EXPECT_EQ(document->Page(1)->Layer(2)->Object(0)->y, 100);
}

TEST(DocumentFileTest, OverlayPages) {
  // The nested DOC has three children: a bare PAGE, a PAGE with resistant=0 and a SHEET holding an
  // object before a LAYER. Each child becomes an overlay page.
  auto document = DocumentFromText(
      "<DOC><PAGE><LAYER></LAYER><DOC>"
      "<PAGE></PAGE>"
      "<PAGE resistant=0><LAYER><FILLEDRECT x=1 y=1 width=2 height=2></FILLEDRECT></LAYER>"
      "<LAYER orient=bottomleft><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT></LAYER>"
      "<FILLEDRECT x=1 y=1 width=2 height=2></FILLEDRECT></PAGE>"
      "<SHEET><FILLEDCIRC x=1 y=100 width=2 height=10></FILLEDCIRC><LAYER></LAYER></SHEET>"
      "</DOC></PAGE></DOC>");
  TavoOverlayList* overlays = document->Page(0)->overlays;
  ASSERT_NE(overlays, nullptr);
  ASSERT_EQ(overlays->Count(), 3) << "every child is an overlay page, whatever its name";
  // The first overlay element gives no resistant, and reading defaults it to 1.
  EXPECT_EQ(overlays->Overlay(0)->resistant, 1);
  ASSERT_EQ(overlays->Overlay(0)->Count(), 1);
  EXPECT_EQ(overlays->Overlay(0)->Layer(0)->Count(), 0);
  TavoOverlay* two = overlays->Overlay(1);
  EXPECT_EQ(two->resistant, 0);
  ASSERT_EQ(two->Count(), 2) << "the object after the layers is ignored";
  // A layer without orient flips: 1024 - 1 - 2 = 1021. The second layer, marked bottomleft, keeps
  // y=100.
  EXPECT_EQ(two->Layer(0)->Object(0)->y, 1024 - 1 - 2);
  EXPECT_EQ(two->Layer(1)->Object(0)->y, 100);
  EXPECT_EQ(two->Layer(0)->Object(0)->visible, 0);
  EXPECT_EQ(two->active, 0);
  TavoOverlay* three = overlays->Overlay(2);
  ASSERT_EQ(three->Count(), 1);
  ASSERT_EQ(three->Layer(0)->Count(), 1);
  // The SHEET's circle is read as its one layer and flipped to 914; the LAYER after it is skipped.
  EXPECT_EQ(three->Layer(0)->Object(0)->y, 914);
  // Layer 0 of each overlay page joins the page's display list, hidden.
  EXPECT_EQ(Stack(document->Page(0)).size(), 2u);
}

TEST(DocumentFileTest, TemplatesAndTheirPages) {
  // The first PAGE refers to Template00 before any TEMPLATE has been read. Templates get their
  // names from their place, Template00, Template01, whatever their name attribute says.
  auto document = DocumentFromText(
      "<DOC><PAGE template=\"Template00\"></PAGE>"
      "<TEMPLATE name=\"other\"><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT>"
      "<pt x=1 y=1></pt></TEMPLATE>"
      "<TEMPLATE><FILLEDCIRC x=1 y=1 width=2 height=2></FILLEDCIRC></TEMPLATE>"
      "<PAGE name=\"A\" template=\"Template00\" backg=2></PAGE>"
      "<PAGE name=\"B\" template=\"Template01\"></PAGE>"
      "<PAGE name=\"C\" template=\"template01\"></PAGE></DOC>");
  // Four pages are read and the default page does not remain among them. Compare templatesOnly
  // below, where no page element is present.
  ASSERT_EQ(document->Count(), 4);
  Template* first = document->templates->first;
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->name, "Template00") << "named by its place";
  ASSERT_NE(first->first, nullptr);
  EXPECT_EQ(first->first->object->y, 100) << "template objects are not flipped";
  // The pt child of the template is not an object, so the template holds just the rectangle.
  EXPECT_EQ(first->first->next, nullptr) << "a child that is no object is skipped";
  EXPECT_EQ(document->Page(0)->pageTemplate, nullptr) << "named before its template";
  EXPECT_EQ(document->Page(1)->pageTemplate, first);
  EXPECT_EQ(document->Page(1)->backg, 2);
  EXPECT_STREQ(document->Page(1)->name, "A");
  EXPECT_EQ(document->Page(2)->pageTemplate, first->next);
  // "template01" differs from "Template01" only in case and still resolves to nothing.
  EXPECT_EQ(document->Page(3)->pageTemplate, nullptr) << "names match exactly";

  auto templatesOnly = DocumentFromText(
      "<DOC><TEMPLATE><FILLEDCIRC x=1 y=1 width=2 height=2></FILLEDCIRC></TEMPLATE></DOC>");
  ASSERT_EQ(templatesOnly->Count(), 1) << "the default page stays";
  EXPECT_STREQ(templatesOnly->Page(0)->name, "Page");
  EXPECT_EQ(TemplateCount(*templatesOnly), 1);

  auto empty = DocumentFromText("<DOC></DOC>");
  EXPECT_EQ(empty->Count(), 1);
}

TEST(DocumentFileTest, UnreadableFilesLeaveTheDefaults) {
  std::string dir = MakeTempDir("unreadable");
  std::string missing = dir + "/missing.wb";
  TavoPageList document;
  testing::internal::CaptureStderr();
  // A missing file prints "could not open" with the path to stderr. The document keeps its default
  // page with its one layer.
  document.Load(missing.c_str());
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("could not open " + missing), std::string::npos) << messages;
  EXPECT_EQ(document.Count(), 1);
  EXPECT_EQ(document.Page(0)->Count(), 1);

  testing::internal::CaptureStderr();
  // Unlike a default-constructed page, a page built from an unreadable path ends with no layers
  // and no current layer. The overlay and template built from that path likewise end empty.
  TavoPage page(missing.c_str());
  TavoOverlay overlay(missing.c_str(), 1);
  Template fromFile(missing.c_str());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(page.Count(), 0);
  EXPECT_EQ(page.CurrentLayer(), nullptr);
  EXPECT_EQ(overlay.Count(), 0);
  EXPECT_EQ(fromFile.first, nullptr);
}

TEST(DocumentFileTest, PagesOverlaysAndTemplatesFromTheirOwnFiles) {
  std::string dir = MakeTempDir("ownfiles");
  WriteFile(dir + "/page.wb",
            "<PAGE backg=4 name=\"Solo\"><LAYER><FILLEDRECT x=1 y=100 width=2 height=10>"
            "</FILLEDRECT></LAYER></PAGE>");
  WriteFile(dir + "/template.wb",
            "<TEMPLATE><FILLEDRECT x=1 y=100 width=2 height=10></FILLEDRECT></TEMPLATE>");
  // The file's root is a PAGE element, read directly. Its name and background come from the
  // element, and its layer without orient flips 100 to 914.
  TavoPage page((dir + "/page.wb").c_str());
  EXPECT_STREQ(page.name, "Solo");
  EXPECT_EQ(page.backg, 4);
  ASSERT_EQ(page.Count(), 1);
  EXPECT_EQ(page.Layer(0)->Object(0)->y, 914);
  // The constructor is given 0, but reading the element replaces it. With no resistant attribute
  // the read gives 1, as for a bare overlay PAGE inside a DOC.
  TavoOverlay overlay((dir + "/page.wb").c_str(), 0);
  EXPECT_EQ(overlay.resistant, 1) << "from the element";
  ASSERT_EQ(overlay.Count(), 1);
  EXPECT_EQ(overlay.Layer(0)->Object(0)->visible, 0);
  // Template contents are not flipped, so y stays 100 here too.
  Template fromFile((dir + "/template.wb").c_str());
  ASSERT_NE(fromFile.first, nullptr);
  EXPECT_EQ(fromFile.first->object->y, 100);
}

// The stacking order of a page comes from the positions, whatever order
// the file gives its objects in: reversed, and two layers interleaved.
TEST(DocumentFileTest, ObjectsStackByPositionWhateverTheirOrderInTheFile) {
  // Builds one rectangle element whose x identifies it and whose position attribute sets its
  // stacking place.
  auto rect = [](int x, int position) {
    return "<FILLEDRECT x=" + std::to_string(x) + " y=1 width=2 height=2 fcolor=1 position=" +
           std::to_string(position) + "></FILLEDRECT>";
  };
  std::string reversed = "<DOC><PAGE><LAYER>";
  // Object i gets position 50 - i, so the file lists the top object first. Place p, bottom first,
  // holds position p + 1, which is x = 49 - p; for example place 0 holds x 49.
  for (int i = 0; i < 50; ++i) reversed += rect(i, 50 - i);
  reversed += "</LAYER></PAGE></DOC>";
  std::string interleaved = "<DOC><PAGE><LAYER>";
  // The first layer takes odd positions 1..49 for x 0..24. The second takes even positions 2..50
  // for x 25..49. Even place p holds x p/2, and odd place p holds 25 + p/2; for example place 3
  // holds position 4, which is x 26.
  for (int i = 0; i < 25; ++i) interleaved += rect(i, 2 * i + 1);
  interleaved += "</LAYER><LAYER>";
  for (int i = 25; i < 50; ++i) interleaved += rect(i, 2 * (i - 25) + 2);
  interleaved += "</LAYER></PAGE></DOC>";
  struct Case {
    const std::string* text;
    int (*xAt)(int place);  // the object at each place, bottom first
  } cases[] = {
      {&reversed, [](int place) { return 49 - place; }},
      {&interleaved, [](int place) { return place % 2 == 0 ? place / 2 : 25 + place / 2; }},
  };
  for (const Case& c : cases) {
    auto document = ReadDocument(*c.text);
    DisplayList* list = document->Page(0)->displayList;
    int place = 0;
    for (DisplayNode* node = list->first; node; node = node->next, ++place) {
      EXPECT_EQ(node->object->x, c.xAt(place)) << place;
      // Positions here run from 1 to 50 without gaps, so each node's position equals its place
      // plus one.
      EXPECT_EQ(node->object->position, place + 1);
      if (node->next) {
        // Each forward link must be matched by a back link, so the list can also be walked from
        // the top.
        EXPECT_EQ(node->next->prev, node);
      }
    }
    EXPECT_EQ(place, 50);
    // lastPosition must equal the highest position read, 50, however the file ordered the objects.
    EXPECT_EQ(list->lastPosition, 50);
  }
}

}  // namespace
