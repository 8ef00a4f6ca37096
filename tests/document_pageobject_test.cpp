// Page files shown as one object: read relative to the document, drawn in
// file order, and safe against files that name themselves or nest without
// end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Palette.h"
#include "document/PageObject.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/TagText.h"

namespace {

// A red 20 x 10 box at page (10, 10), written measured from the bottom.
const char kRedBox[] = "<FILLEDRECT x=10 y=1004 width=20 height=10 fcolor=1></FILLEDRECT>\n";

int Entries(const PageObject& page) {
  int n = 0;
  while (page.objects[n]) ++n;
  return n;
}

TEST(PageObjectTest, APageFileIsOneObjectOfThePage) {
  std::string dir = MakeTempDir("pagefile") + "/";
  WriteFile(dir + "p.wb", std::string("<DOC>\n") + kRedBox +
                              "<FILLEDCIRC x=100 y=100 width=5 height=5 fcolor=2></FILLEDCIRC>\n"
                              "</DOC>\n");
  PageObject page(dir.c_str(), "p.wb");
  EXPECT_EQ(page.GetType(), 38);
  EXPECT_EQ(page.x, 0);
  EXPECT_EQ(page.y, 0);
  EXPECT_EQ(page.width, 1280);
  EXPECT_EQ(page.height, 1024);
  EXPECT_EQ(page.Number(), -1);
  EXPECT_EQ(page.Clone(), nullptr);
  // Named, not copied: the file's objects stay in the file.
  page.position = 4;
  EXPECT_EQ(WrittenText([&](FILE* out) { page.Write(out); }),
            "<TAVOPAGE fname=p.wb position=4></TAVOPAGE>\n");
  int length = 7;
  EXPECT_EQ(page.Encode(1, &length), nullptr);
  ASSERT_EQ(Entries(page), 2);
  EXPECT_EQ(page.objects[0]->y, 10) << "flipped by the page's height";
  EXPECT_EQ(page.objects[1]->GetType(), TYPE_FILLED_CIRC);

  DrawTarget target;
  ASSERT_TRUE(target.Open());
  page.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 10, 10, 20, 10, PixelTable[1]), 200);
  EXPECT_EQ(target.CountAll(target.window, PixelTable[1]), 200);
  target.Clear();
  page.Draw(2.0f, 5, 0);
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 25, 20, 40, 20, PixelTable[1]), 800);
  target.Close();
}

TEST(PageObjectTest, AnElementThatMakesNothingEndsTheDrawing) {
  std::string dir = MakeTempDir("pagenull") + "/";
  WriteFile(dir + "p.wb", std::string("<DOC>\n<pt x=1 y=1></pt>\n") + kRedBox + "</DOC>\n");
  PageObject page(dir.c_str(), "p.wb");
  EXPECT_EQ(Entries(page), 0);
  DrawTarget target;
  ASSERT_TRUE(target.Open());
  page.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[1]), 0);
  target.Close();
}

TEST(PageObjectTest, UnreadablePageFilesGiveAnEmptyObject) {
  std::string dir = MakeTempDir("pagemissing") + "/";
  testing::internal::CaptureStderr();
  PageObject missing(dir.c_str(), "gone.wb");
  PageObject directory(dir.c_str(), "");
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("could not open " + dir + "gone.wb"), std::string::npos) << messages;
  EXPECT_EQ(Entries(missing), 0);
  EXPECT_EQ(Entries(directory), 0);
  missing.Draw(1.0f, 0, 0);
}

// A page file that names itself, or names one that names it again, is not
// read again inside itself.
TEST(PageObjectTest, PageFilesThatIncludeThemselvesEnd) {
  std::string dir = MakeTempDir("pagecycle") + "/";
  WriteFile(dir + "self.wb",
            std::string("<DOC>\n<TAVOPAGE fname=self.wb></TAVOPAGE>\n") + kRedBox + "</DOC>\n");
  PageObject self(dir.c_str(), "self.wb");
  ASSERT_EQ(Entries(self), 2);
  ASSERT_EQ(self.objects[0]->GetType(), TYPE_PAGE_OBJECT);
  EXPECT_EQ(Entries(*static_cast<PageObject*>(self.objects[0])), 0);

  WriteFile(dir + "a.wb", "<DOC>\n<TAVOPAGE fname=b.wb></TAVOPAGE>\n</DOC>\n");
  WriteFile(dir + "b.wb", "<DOC>\n<TAVOPAGE fname=./a.wb></TAVOPAGE>\n</DOC>\n");
  PageObject a(dir.c_str(), "a.wb");
  ASSERT_EQ(Entries(a), 1);
  PageObject* b = static_cast<PageObject*>(a.objects[0]);
  ASSERT_EQ(Entries(*b), 1);
  EXPECT_EQ(Entries(*static_cast<PageObject*>(b->objects[0])), 0) << "a.wb, already open";

  // The same file twice side by side is no cycle.
  WriteFile(dir + "twice.wb",
            "<DOC>\n<TAVOPAGE fname=leaf.wb></TAVOPAGE>\n<TAVOPAGE fname=leaf.wb></TAVOPAGE>\n"
            "</DOC>\n");
  WriteFile(dir + "leaf.wb", std::string("<DOC>\n") + kRedBox + "</DOC>\n");
  PageObject twice(dir.c_str(), "twice.wb");
  ASSERT_EQ(Entries(twice), 2);
  EXPECT_EQ(Entries(*static_cast<PageObject*>(twice.objects[1])), 1);
}

// A chain of distinct page files counts its nesting like nested elements.
TEST(PageObjectTest, ChainsOfPageFilesMeetTheNestingBound) {
  std::string dir = MakeTempDir("pagechain") + "/";
  const int files = kMaxElementDepth + 40;
  for (int i = 0; i < files; i++)
    WriteFile(dir + "f" + std::to_string(i) + ".wb",
              "<DOC>\n<TAVOPAGE fname=f" + std::to_string(i + 1) + ".wb></TAVOPAGE>\n</DOC>\n");
  testing::internal::CaptureStderr();
  PageObject first(dir.c_str(), "f0.wb");
  testing::internal::GetCapturedStderr();
  int levels = 0;
  for (PageObject* p = &first; Entries(*p) > 0; p = static_cast<PageObject*>(p->objects[0]))
    ++levels;
  EXPECT_GT(levels, 100);
  EXPECT_LE(levels, kMaxElementDepth);
}

// Page files named in a document are found next to the document; files that
// they name in turn, too.
TEST(PageObjectTest, NamesResolveAgainstTheDocumentsDirectory) {
  std::string dir = MakeTempDir("pagedoc");
  std::string sub = dir + "/talk";
  ASSERT_EQ(system(("mkdir -p " + sub + "/pages").c_str()), 0);
  WriteFile(sub + "/pages/p.wb",
            std::string("<DOC>\n") + kRedBox + "<TAVOPAGE fname=pages/q.wb></TAVOPAGE>\n</DOC>\n");
  WriteFile(sub + "/pages/q.wb", std::string("<DOC>\n") + kRedBox + "</DOC>\n");
  WriteFile(sub + "/doc.wb",
            "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n"
            "<TAVOPAGE fname=pages/p.wb></TAVOPAGE>\n</LAYER>\n</PAGE>\n</DOC>\n");
  TavoPageList document;
  document.Load((sub + "/doc.wb").c_str());
  ASSERT_EQ(document.Page(0)->Layer(0)->Count(), 1);
  PageObject* page = static_cast<PageObject*>(document.Page(0)->Layer(0)->Object(0));
  ASSERT_EQ(page->GetType(), TYPE_PAGE_OBJECT);
  ASSERT_EQ(Entries(*page), 2);
  EXPECT_EQ(Entries(*static_cast<PageObject*>(page->objects[1])), 1);
  // The file is named again as the document named it; nothing of what it
  // holds is written.
  EXPECT_EQ(WrittenText([&](FILE* out) { document.Write(out); }),
            "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER orient=bottomleft>\n"
            "<TAVOPAGE fname=pages/p.wb position=1></TAVOPAGE>\n</LAYER>\n</PAGE>\n</DOC>\n");
}

}  // namespace
