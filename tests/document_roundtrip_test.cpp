// Documents written, read back and written again: texts, formula sources,
// page names, fonts and file names that the tag syntax cannot hold as they
// stand, and groups built by the receiver, whose members stay in the layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "objects/FilledCirc.h"
#include "objects/FilledRect.h"
#include "objects/GroupObject.h"
#include "objects/ImageObj.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TagText.h"
#include "tests/harness/TextTarget.h"
#include "text/Char.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

// The objects of the layer, in layer order.
std::vector<DrawObject*> LayerObjects(const TavoPage* page, int layer = 0) {
  // ForEach hands each element over as a void pointer, so each one is cast back to DrawObject*;
  // the vector only borrows these pointers, and the layer still holds them.
  std::vector<DrawObject*> objects;
  page->Layer(layer)->ForEach([&](void* o) { objects.push_back(static_cast<DrawObject*>(o)); });
  return objects;
}

// A page holding the hostile object, then a second page after it: a value
// that swallows the rest of the document loses the second page.
struct Hostile {
  // Label for SCOPED_TRACE, so that a failure names the case it belongs to.
  const char* what;
  // The exact bytes to round-trip; std::string keeps any embedded quotes, backslashes and line
  // feeds.
  std::string value;
};

// The unique_ptr owns the whole document, so the pages, the hostile object and the sentinel page
// are released when a loop iteration ends.
std::unique_ptr<TavoPageList> TwoPages(DrawObject* object, const char* pageName = "Page") {
  auto document = std::make_unique<TavoPageList>();
  TavoPage* first = document->Page(0);
  // The page name is a C string that is released with free, so its replacement is made with
  // strdup, which can be released the same way.
  free(first->name);
  first->name = strdup(pageName);
  first->AddObject(first->CurrentLayer(), object);
  // The sentinel page: one FilledRect whose third constructor argument, 3, is the width that
  // ExpectSecondPageSurvives checks.
  TavoPage* second = new TavoPage;
  second->AddObject(second->CurrentLayer(), new FilledRect(1, 2, 3, 4, 5, -1));
  document->Append(second);
  return document;
}

// Two pages and a width of 3 on the second page show that the reader found the end of the first
// page where the writer put it. A value that leaked out of its quotes would drop this page, merge
// it into the first, or change its rectangle.
void ExpectSecondPageSurvives(const TavoPageList& read) {
  ASSERT_EQ(read.Count(), 2);
  std::vector<DrawObject*> objects = LayerObjects(read.Page(1));
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->GetType(), TYPE_FILLED_RECT);
  EXPECT_EQ(objects[0]->width, 3);
}

// Backslashes and tag-like text inside a text item. A writer that treats a backslash as an escape
// without escaping the backslash itself would fail the trailing and lone backslash cases.
const Hostile kTexts[] = {
    {"a Windows path", "C:\\temp\\new"},
    {"a trailing backslash", "end\\"},
    {"backslashes before '<'", "a\\<b\\\\<c"},
    {"a closing tag", "x</TEXTITEM></TEXT></LAYER>"},
    {"a start tag after a line feed", "one\n<PAGE name=x>"},
    {"quotes and brackets", "\"<>\""},
    {"a lone backslash", "\\"},
};

TEST(RoundTripTest, TextReadsBackAsWritten) {
  for (const Hostile& c : kTexts) {
    SCOPED_TRACE(c.what);
    // The length is passed explicitly as the string's size, so every byte of the value, line feeds
    // included, goes into the item.
    TextItem* item = new TextItem(100, 200, 0, 0, 0, 4, c.value.c_str(),
                                  static_cast<int>(c.value.size()), 12.0f, "Courier", -1, -1, 1.0f);
    auto document = TwoPages(new Text(100, 200, 0, 0, item, 0, -1, 1.0f));
    std::string text = WrittenTags(document.get());
    auto read = DocumentFromText(text);
    ExpectSecondPageSurvives(*read);
    std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0]->GetType(), TYPE_TEXT);
    TextItem* readItem = static_cast<Text*>(objects[0])->first;
    ASSERT_NE(readItem, nullptr);
    EXPECT_EQ(readItem->text, c.value);
    // A single item must come back. A value split at a tag or a line feed would show up here as
    // extra items.
    EXPECT_EQ(readItem->next, nullptr);
    // Writing the read document again must give the identical bytes, so escaping on write and
    // unescaping on read are exact inverses for this value.
    EXPECT_EQ(WrittenTags(read.get()), text);
  }
}

// Formula sources go between double quotes, so the hard cases are quotes, backslashes before
// quotes or brackets, and a source built to close the quote and inject size, font and a new
// element.
const Hostile kSources[] = {
    {"a '<'", "a<b"},
    {"a '>'", "a>b"},
    {"quotes", "say \"hi\""},
    {"a quote alone", "\""},
    {"two quotes", "\"\""},
    {"a backslash before a quote", "\\\""},
    {"backslashes before brackets", "\\<\\\\>\\\\\\<"},
    {"a trailing backslash", "x\\"},
    {"an attribute inside", "x\" size=99 font=Evil position=1></FORMEL><FILLEDRECT"},
    {"blanks and '='", "a = b  c"},
    {"a line feed", "a\n<b"},
    {"an empty source", ""},
};

TEST(RoundTripTest, FormulaSourcesReadBackAsWritten) {
  for (const Hostile& c : kSources) {
    SCOPED_TRACE(c.what);
    auto document = TwoPages(new Formel(10, 20, 0, 0, 2, c.value.c_str(), 12.0f, "Helvetica", -1));
    std::string text = WrittenTags(document.get());
    auto read = DocumentFromText(text);
    ExpectSecondPageSurvives(*read);
    std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_EQ(objects[0]->GetType(), TYPE_FORMEL);
    Formel* formel = static_cast<Formel*>(objects[0]);
    // Size and font are checked as well, because the attribute injection case tries to overwrite
    // both with size=99 and font=Evil.
    EXPECT_EQ(formel->formel, c.value);
    EXPECT_EQ(formel->size, 12.0f);
    EXPECT_EQ(formel->font, "Helvetica");
    EXPECT_EQ(WrittenTags(read.get()), text);
  }
}

// Sources without '"', '<' and '>' are written between the quotes as they
// stand, backslashes and all.
TEST(RoundTripTest, PlainFormulaSourcesAreWrittenUnchanged) {
  // Every one of these sources keeps backslashes, but none holds '"', '<' or '>'.
  for (const char* source : {"\\frac{a}{b}", "\\sqrt{x}\\\\", "a\\", "x^2 + y_1 = {z}"}) {
    Formel formel(10, 20, 0, 0, 2, source, 12.0f, "Helvetica", 5);
    std::string text = WrittenTags(&formel);
    // The search text runs from the opening quote through the closing quote and the next attribute
    // name. It only matches if the source lies between the quotes byte for byte, with no backslash
    // doubled.
    EXPECT_NE(text.find(std::string(" formel=\"") + source + "\" size="), std::string::npos) << text;
    std::unique_ptr<DrawObject> read = ObjectFromText(text, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<Formel*>(read.get())->formel, source);
  }
}

// Page names are also quoted values. The injection case tries to give the page a template by
// closing the name early.
const Hostile kPageNames[] = {
    {"quotes", "My \"big\" page"},
    {"brackets", "<b>bold</b>"},
    {"a trailing backslash", "dir\\"},
    {"an attribute inside", "x\" template=\"Template00"},
    {"blanks, '=' and a line feed", "a = b\nc"},
};

TEST(RoundTripTest, PageNamesReadBackAsWritten) {
  for (const Hostile& c : kPageNames) {
    SCOPED_TRACE(c.what);
    auto document = TwoPages(new FilledCirc(1, 2, 30, 40, 3, -1), c.value.c_str());
    std::string text = WrittenTags(document.get());
    auto read = DocumentFromText(text);
    ExpectSecondPageSurvives(*read);
    // The name is a char*, so comparing it with the std::string compares the contents, not the
    // pointers.
    EXPECT_EQ(read->Page(0)->name, c.value);
    // No template may appear, which shows that the injected template attribute stayed inside the
    // name.
    EXPECT_EQ(read->Page(0)->pageTemplate, nullptr);
    EXPECT_EQ(LayerObjects(read->Page(0)).size(), 1u);
    EXPECT_EQ(WrittenTags(read.get()), text);
  }
}

// An empty name as the last value reads as a blank; it is written as one.
TEST(RoundTripTest, AnEmptyPageNameIsWrittenAsTheBlankItReadsAs) {
  // The empty page name is passed through TwoPages, so the first page's name becomes an empty
  // string.
  auto document = TwoPages(new FilledCirc(1, 2, 30, 40, 3, -1), "");
  std::string text = WrittenTags(document.get());
  // The exact header is expected: the empty name is written as a single blank between quotes.
  // Reading that back and writing it again must then give the same text.
  EXPECT_NE(text.find("<PAGE backg=7 name=\" \">\n"), std::string::npos) << text;
  EXPECT_EQ(WrittenTags(DocumentFromText(text).get()), text);
}

// A template's name is made again from its place when read; a hostile one
// still cannot cut the page that names it.
TEST(RoundTripTest, AHostileTemplateNameCutsNothing) {
  // The page name "first" is checked after reading, because a template name that escaped its
  // quotes could overwrite or cut it.
  auto document = TwoPages(new FilledCirc(1, 2, 30, 40, 3, -1), "first");
  Template* background = new Template;
  background->AddItem(new FilledRect(0, 0, 10, 10, 1, -1));
  document->templates->Add(background);
  free(background->name);
  // The name holds a quote, brackets and a trailing backslash: every character that could end a
  // quoted value or a tag.
  background->name = strdup("T\"<x>\\");
  document->Page(0)->pageTemplate = background;
  auto read = DocumentFromText(WrittenTags(document.get()));
  ExpectSecondPageSurvives(*read);
  EXPECT_STREQ(read->Page(0)->name, "first");
  EXPECT_EQ(LayerObjects(read->Page(0)).size(), 1u);
  ASSERT_NE(read->templates->first, nullptr);
  // The template's single rectangle, 10 wide, must come back, so the template body was read in
  // full despite the name.
  EXPECT_EQ(read->templates->first->first->object->width, 10);
}

// Fonts and file names that hold what ends a value or a tag: those
// characters become '_', and the next attribute and the rest of the document
// survive.
TEST(RoundTripTest, FontAndFileNamesCannotSwallowWhatFollows) {
  // Each font holds one of the characters that the writer replaces.
  const char* fonts[] = {"Times Roman", "A>B", "x=y", "<", "a\nb"};
  for (const char* font : fonts) {
    SCOPED_TRACE(font);
    std::string expected = font;
    // For example, "Times Roman" is expected back as "Times_Roman", and "a\nb" as "a_b". The same
    // mapping applies to every object kind below.
    for (char& c : expected)
      if (c == ' ' || c == '\n' || c == '=' || c == '<' || c == '>') c = '_';
    // Four places where a font or file name is written unquoted: a formula's font, a character's
    // font, a text's font, and an image's file name, which is built from the font.
    std::vector<DrawObject*> made = {
        new Formel(10, 20, 0, 0, 2, "x", 14.0f, font, -1),
        new Char(1, 2, 3, 'k', 14.0f, 0, font, -1, 0, 1.0f),
        new Text(100, 200, 0, 0, 4, "hi", 2, 14.0f, 0, font, -1, 1.0f),
        new ImageObj((std::string("pics/") + font + ".gif").c_str(), 5, 6, -1, 7, 8, 1.0f),
    };
    for (DrawObject* object : made) {
      // A known position, so that the image check can look for its file name followed directly by
      // "position=1>".
      object->position = 1;
      auto document = TwoPages(object);
      std::string text = WrittenTags(document.get());
      auto read = DocumentFromText(text);
      ExpectSecondPageSurvives(*read);
      std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
      ASSERT_EQ(objects.size(), 1u);
      DrawObject* back = objects[0];
      // The object must come back as the same kind. A name that ended the tag early could turn the
      // rest into another element.
      ASSERT_EQ(back->GetType(), object->GetType());
      switch (back->GetType()) {
        case TYPE_FORMEL:
          EXPECT_EQ(static_cast<Formel*>(back)->font, expected);
          EXPECT_EQ(static_cast<Formel*>(back)->size, 14.0f);
          break;
        case TYPE_CHAR:
          EXPECT_EQ(static_cast<Char*>(back)->font, expected);
          EXPECT_EQ(static_cast<Char*>(back)->character, 'k');
          break;
        case TYPE_TEXT:
          EXPECT_EQ(static_cast<Text*>(back)->first->font, expected);
          EXPECT_EQ(static_cast<Text*>(back)->first->size, 14.0f);
          break;
        default:
          // The image's file name is checked only in the written text: the sanitized name must be
          // directly followed by the position attribute that comes after it.
          EXPECT_NE(text.find("fname=" + expected + ".gif position=1>"), std::string::npos) << text;
      }
      EXPECT_EQ(WrittenTags(read.get()), text);
    }
  }
}

// Characters that the syntax carries as a value, and the blanks it reads as
// a space.
TEST(RoundTripTest, CharactersReadBackAsWritten) {
  struct Case {
    // The written character and the one it should read back as. Only the line feed changes, and it
    // reads back as a space.
    char written, read;
  } cases[] = {{'<', '<'}, {'>', '>'}, {'=', '='}, {'"', '"'}, {'\\', '\\'},
               {' ', ' '}, {'\n', ' '}, {'\xe4', '\xe4'}};
  for (const Case& c : cases) {
    auto document = TwoPages(new Char(1, 2, 3, c.written, 14.0f, 0, "Helvetica", -1, 0, 1.0f));
    std::string text = WrittenTags(document.get());
    auto read = DocumentFromText(text);
    ExpectSecondPageSurvives(*read);
    std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
    ASSERT_EQ(objects.size(), 1u) << text;
    EXPECT_EQ(static_cast<Char*>(objects[0])->character, c.read) << text;
    // For the line feed case, this also requires that a line feed is written exactly as a space
    // is, because the read-back space must write the same text.
    EXPECT_EQ(WrittenTags(read.get()), text);
  }
}

// The receiver's group keeps its members in the layer beside it: each object
// is written once, inside its group, and the file reads back into the same
// drawing, in the same stacking order.
TEST(RoundTripTest, AGroupIsWrittenOnce) {
  TavoPageList document;
  TavoPage* page = document.Page(0);
  TavoDrawList* layer = page->CurrentLayer();
  FilledRect* below = new FilledRect(0, 0, 5, 5, 1, -1);
  FilledRect* a = new FilledRect(10, 10, 20, 20, 2, -1);
  FilledCirc* b = new FilledCirc(40, 40, 20, 20, 3, -1);
  FilledRect* c = new FilledRect(70, 70, 20, 20, 4, -1);
  FilledRect* above = new FilledRect(90, 90, 5, 5, 5, -1);
  // The layer now holds, in order: below (1), a (2), b (3), c (4) and above (5), by fill colour.
  for (DrawObject* o : std::vector<DrawObject*>{below, a, b, c, above}) page->AddObject(layer, o);
  DrawObject* innerMembers[] = {a, b};
  GroupObject* inner = new GroupObject(innerMembers, 2, -1);
  // The group is added to the layer as well, while a and b stay in the layer beside it.
  page->AddObject(layer, inner);
  DrawObject* outerMembers[] = {inner, c};
  GroupObject* outer = new GroupObject(outerMembers, 2, -1);
  page->AddObject(layer, outer);
  // After this call, the stacking order is above, below, a, b, c. That is why the expected text
  // gives above position=1 and below position=2, although below comes first in the layer.
  page->ToBottom(above);  // stacking order differs from layer order

  std::string text = WrittenTags(&document);
  // Loose objects are written in layer order. Grouped members are written only inside their
  // outermost group, at the group's place. The inner group and its members appear nowhere else.
  EXPECT_EQ(text,
            "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n"
            "<FILLEDRECT x=0 y=0 width=5 height=5 fcolor=1 position=2></FILLEDRECT>\n"
            "<FILLEDRECT x=90 y=90 width=5 height=5 fcolor=5 position=1></FILLEDRECT>\n"
            "<GROUP count=2>\n<GROUP count=2>\n"
            "<FILLEDRECT x=10 y=10 width=20 height=20 fcolor=2 position=3></FILLEDRECT>\n"
            "<FILLEDCIRC x=40 y=40 width=20 height=20 fcolor=3 position=4></FILLEDCIRC>\n"
            "</GROUP>\n"
            "<FILLEDRECT x=70 y=70 width=20 height=20 fcolor=4 position=5></FILLEDRECT>\n"
            "</GROUP>\n</LAYER>\n</PAGE>\n</DOC>\n");

  auto read = DocumentFromText(text);
  ASSERT_EQ(read->Count(), 1);
  // The file's group holds its members; only the groups and the loose
  // objects are in the layer.
  std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
  // Below, above and the outer group. The inner group and the four members live inside the outer
  // group.
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[2]->GetType(), TYPE_GROUP);
  std::vector<int> colours;
  // Group entries are skipped, so that only the colours of drawn objects are compared.
  for (DisplayNode* n = read->Page(0)->displayList->first; n; n = n->next)
    if (n->object->GetType() != TYPE_GROUP) colours.push_back(static_cast<ColoredObject*>(n->object)->fcolor);
  // The order 5, 1, 2, 3, 4 is the stacking order from the position attributes, so ToBottom's
  // effect survives the round trip.
  EXPECT_EQ(colours, (std::vector<int>{5, 1, 2, 3, 4})) << "each object once, in stacking order";
  EXPECT_EQ(WrittenTags(read.get()), text);
}

// A member that something else holds as well is written once: in the first
// group that holds it, or else in its layer; a member deleted after its
// group was made is not written. Reading back gives each object once, as
// the page showed it, and writing again gives the same file.
GroupObject* GroupOnPage(TavoPage* page, std::vector<DrawObject*> members) {
  // The group reads its members from the vector's buffer during construction, so the vector may go
  // out of scope afterwards.
  GroupObject* made = new GroupObject(members.data(), static_cast<int>(members.size()), -1);
  // Only the group is added. Its members keep their own places in the layer, which is the
  // receiver's arrangement that the writer must handle.
  page->AddObject(page->CurrentLayer(), made);
  return made;
}

// Deleted as the receiver deletes: hidden and out of its layer.
void Delete(TavoPage* page, DrawObject* object, std::vector<DrawObject*>* deleted) {
  object->Hide();
  page->CurrentLayer()->Remove(object);
  // Removing the object takes it out of the layer. The list keeps it so that it can be handed back
  // to the layer at the end of the case.
  deleted->push_back(object);
}

TEST(RoundTripTest, EachMemberIsWrittenOnceAndOnlyWhileThere) {
  using Deleted = std::vector<DrawObject*>;
  struct Case {
    const char* what;
    // Builds the page from rectangles of colours 1 (a) and 2 (b); gives
    // the colours that the page shows.
    std::vector<int> (*build)(TavoPage* page, DrawObject* a, DrawObject* b, Deleted* deleted);
    int groups;  // GROUP elements written
  };
  // Each case writes 2 rectangles, or 1 when a member is deleted. The GROUP count is 2 only when a
  // is held by two groups.
  const Case cases[] = {
      {"a member of two groups",
       [](TavoPage* page, DrawObject* a, DrawObject* b, Deleted*) {
         GroupOnPage(page, {a});
         GroupOnPage(page, {a, b});
         return std::vector<int>{1, 2};
       },
       2},
      {"a member in an overlay page's layer",
       [](TavoPage* page, DrawObject* a, DrawObject* b, Deleted*) {
         // a leaves the page's layer and lives only in the overlay's layer, so the group on the
         // page holds a member from another layer.
         page->CurrentLayer()->Remove(a);
         page->overlays = new TavoOverlayList;
         TavoOverlay* overlay = new TavoOverlay(static_cast<unsigned char>(0));
         page->overlays->Append(overlay);
         overlay->CurrentLayer()->Add(a);
         GroupOnPage(page, {a, b});
         return std::vector<int>{1, 2};
       },
       1},
      {"a member deleted after the group was made",
       [](TavoPage* page, DrawObject* a, DrawObject* b, Deleted* deleted) {
         GroupOnPage(page, {a, b});
         Delete(page, a, deleted);
         return std::vector<int>{2};
       },
       1},
      {"a nested group deleted from its group",
       [](TavoPage* page, DrawObject* a, DrawObject* b, Deleted* deleted) {
         GroupObject* inner = GroupOnPage(page, {a});
         GroupOnPage(page, {inner, b});
         // The outer group still lists the inner group, but both the inner group and a are gone.
         // Only b is written, inside the outer group.
         Delete(page, inner, deleted);
         Delete(page, a, deleted);
         return std::vector<int>{2};
       },
       1},
      {"an object that its layer holds twice",
       [](TavoPage* page, DrawObject*, DrawObject* b, Deleted*) {
         // b now appears twice in the layer, yet it must be written, and read back, once.
         page->CurrentLayer()->Add(b);
         return std::vector<int>{1, 2};
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TavoPageList document;
    TavoPage* page = document.Page(0);
    DrawObject* a = new FilledRect(10, 10, 20, 20, 1, -1);
    DrawObject* b = new FilledRect(40, 40, 20, 20, 2, -1);
    page->AddObject(page->CurrentLayer(), a);
    page->AddObject(page->CurrentLayer(), b);
    Deleted deleted;
    const std::vector<int> shown = c.build(page, a, b, &deleted);

    const std::string text = WrittenTags(&document);
    auto occurrences = [&text](const std::string& what) {
      int n = 0;
      // Each search restarts one byte past the last match. A search for "<GROUP" does not count
      // "</GROUP", because '/' follows '<' there.
      for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
      return n;
    };
    // One rectangle element per colour the page shows, so no object is written twice and no
    // deleted one is written at all.
    EXPECT_EQ(occurrences("<FILLEDRECT"), static_cast<int>(shown.size())) << text;
    EXPECT_EQ(occurrences("<GROUP"), c.groups) << text;
    auto read = DocumentFromText(text);
    ASSERT_EQ(read->Count(), 1);
    std::vector<int> colours;
    for (DisplayNode* n = read->Page(0)->displayList->first; n; n = n->next)
      if (n->object->GetType() != TYPE_GROUP)
        colours.push_back(static_cast<ColoredObject*>(n->object)->fcolor);
    EXPECT_EQ(colours, shown);
    EXPECT_EQ(WrittenTags(read.get()), text);
    // Re-added only after all the writing and reading, so that the deleted objects never take part
    // in the output.
    for (DrawObject* object : deleted) page->CurrentLayer()->Add(object);  // released with it
  }
}

// With a display, so that texts are measured and laid out: a text written,
// read back and written again gives the same file, and the text read back
// lies and draws where the one written did.
class MeasuredRoundTripTest : public TextTargetTest {};

struct ItemSpec {
  int line, offx;
  // A null pointer here gives the item a length of 0.
  const char* chars;  // null: an item that no characters have reached yet
  float size;
};

Text* TextOf(const std::vector<ItemSpec>& specs) {
  TextItem* first = nullptr;
  TextItem* last = nullptr;
  for (const ItemSpec& s : specs) {
    int length = s.chars ? static_cast<int>(strlen(s.chars)) : 0;
    // Every item has the same origin, 30 by 60. Only the line, the horizontal offset, the
    // characters and the size vary, so any difference after reading comes from those.
    TextItem* item = new TextItem(30, 60, s.offx, 0, s.line, 4, s.chars, length, s.size,
                                  "Times-Roman", -1, -1, 1.0f);
    item->prev = last;
    (last ? last->next : first) = item;
    last = item;
  }
  return new Text(30, 60, 0, 0, first, 20, -1, 1.0f);
}

TEST_F(MeasuredRoundTripTest, TextsKeepTheirLinesSizesAndPlaces) {
  // NaN and the infinities are passed as font sizes, to check how measuring and writing handle
  // sizes that are not finite.
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::vector<ItemSpec> items;
  };
  const Case cases[] = {
      {"an item without characters on a line above text",
       {{0, 0, nullptr, 20.0f}, {1, 0, "below", 20.0f}}},
      {"two such lines above text", {{0, 0, nullptr, 20.0f}, {1, 0, nullptr, 30.0f}, {2, 0, "x", 20.0f}}},
      {"an item without characters between two lines",
       {{0, 0, "top", 20.0f}, {1, 0, nullptr, 40.0f}, {2, 0, "bottom", 20.0f}}},
      {"an item without characters before text on its line",
       {{0, 12, nullptr, 20.0f}, {0, 3, "after", 20.0f}}},
      {"a NaN size", {{0, 0, "nan", kNaN}}},
      {"an infinite size on the second line", {{0, 0, "one", 20.0f}, {1, 0, "two", kInf}}},
      {"a negative infinite size beside text", {{0, 0, "a", -kInf}, {0, 4, "b", 24.0f}}},
      {"a NaN size without characters above text", {{0, 0, nullptr, kNaN}, {1, 0, "c", 20.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text* written = TextOf(c.items);
    TavoPageList document;
    document.Page(0)->AddObject(document.Page(0)->CurrentLayer(), written);
    const std::string text = WrittenTags(&document);
    auto read = DocumentFromText(text);
    std::vector<DrawObject*> objects = LayerObjects(read->Page(0));
    ASSERT_EQ(objects.size(), 1u) << text;
    ASSERT_EQ(objects[0]->GetType(), TYPE_TEXT) << text;
    Text* back = static_cast<Text*>(objects[0]);
    EXPECT_EQ(WrittenTags(read.get()), text);

    // With a display the text is measured, so its width and height are computed. They must match
    // the text that was written.
    EXPECT_EQ(back->width, written->width) << text;
    EXPECT_EQ(back->height, written->height) << text;
    std::vector<TextItem*> before, after;
    for (TextItem* item = written->first; item; item = item->next) before.push_back(item);
    for (TextItem* item = back->first; item; item = item->next) after.push_back(item);
    ASSERT_EQ(after.size(), before.size()) << text;
    for (size_t i = 0; i < before.size(); ++i) {
      // The place of each item, its size and its line height must survive. These come from
      // measuring, not only from the written attributes.
      EXPECT_EQ(after[i]->x, before[i]->x) << "item " << i;
      EXPECT_EQ(after[i]->y, before[i]->y) << "item " << i;
      EXPECT_EQ(after[i]->size, before[i]->size) << "item " << i;
      EXPECT_EQ(after[i]->lineHeight, before[i]->lineHeight) << "item " << i;
    }

    target.Clear();
    written->Draw(1.0f, 0, 0);
    target.Sync();
    // The pixels of the original text are captured before the target is cleared for the read-back
    // text.
    const std::vector<unsigned long> drawn = target.AllPixels(target.pixmap);
    target.Clear();
    back->Draw(1.0f, 0, 0);
    target.Sync();
    // At least one pixel must differ from white, so that the comparison below cannot pass on two
    // blank pictures.
    EXPECT_LT(std::count(drawn.begin(), drawn.end(), target.white),
              static_cast<long>(drawn.size())) << "the text inks";
    EXPECT_TRUE(target.AllPixels(target.pixmap) == drawn) << "the text read back draws the same";
  }
}

}  // namespace
