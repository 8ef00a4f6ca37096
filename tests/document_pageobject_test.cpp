// Page files shown as one object: read relative to the document, drawn in
// file order, and safe against files that name themselves or nest without
// end.
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <memory>
#include <string>

#include "base/AddressSanitizer.h"
#include "base/Palette.h"
#include "document/PageObject.h"
#include "document/ReadBudget.h"
#include "document/TavoDrawList.h"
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

// The page files that a read takes, whatever their nesting, and the
// objects that page files built, counted through the tree.
struct ReadCount {
  int pageFiles = 0;
  long long objects = 0;
};
void CountRead(const PageObject& page, ReadCount* count) {
  if (Entries(page) > 0) ++count->pageFiles;  // every file here holds something
  for (int i = 0; page.objects[i]; ++i) {
    ++count->objects;
    if (page.objects[i]->GetType() == TYPE_PAGE_OBJECT)
      CountRead(*static_cast<PageObject*>(page.objects[i]), count);
  }
}

// f0 names f1 `fan` times, f1 names f2 as often, and so on; the last holds
// `leafBoxes` boxes. Returns what reading f0 as a page file read.
ReadCount ReadFannedChain(const std::string& dir, int depth, int fan, int leafBoxes,
                          std::string* said, const char* leafElement = kRedBox) {
  for (int i = 0; i < depth; ++i) {
    std::string text = "<DOC>\n";
    for (int k = 0; k < fan; ++k)
      text += "<TAVOPAGE fname=f" + std::to_string(i + 1) + ".wb></TAVOPAGE>\n";
    WriteFile(dir + "f" + std::to_string(i) + ".wb", text + "</DOC>\n");
  }
  std::string leaf = "<DOC>\n";
  for (int k = 0; k < leafBoxes; ++k) leaf += leafElement;
  WriteFile(dir + "f" + std::to_string(depth) + ".wb", leaf + "</DOC>\n");
  testing::internal::CaptureStderr();
  ReadCount count;
  {
    PageObject first(dir.c_str(), "f0.wb");
    CountRead(first, &count);
  }
  *said = testing::internal::GetCapturedStderr();
  return count;
}

size_t Lines(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Page files that each name the next many times would multiply the reads
// (12^4 here); the read stops at its budget, said once, and a later read
// has a budget of its own.
TEST(PageObjectTest, PageFilesNamingEachOtherManyTimesMeetTheReadBudget) {
  const std::string dir = MakeTempDir("pagefan") + "/";
  std::string said;
  ReadCount count = ReadFannedChain(dir, 4, 12, 1, &said);
  EXPECT_EQ(count.pageFiles, kMostPageFileReads);
  EXPECT_EQ(Lines(said), 1u) << said;
  EXPECT_NE(said.find(".wb"), std::string::npos) << said;

  ReadCount again = ReadFannedChain(dir, 4, 12, 1, &said);
  EXPECT_EQ(again.pageFiles, kMostPageFileReads);

  // A document that names the chain many times is one read.
  std::string doc = "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER>\n";
  for (int k = 0; k < 20; ++k) doc += "<TAVOPAGE fname=f2.wb></TAVOPAGE>\n";
  WriteFile(dir + "doc.wb", doc + "</LAYER>\n</PAGE>\n</DOC>\n");
  testing::internal::CaptureStderr();
  TavoPageList document;
  document.Load((dir + "doc.wb").c_str());
  said = testing::internal::GetCapturedStderr();
  ReadCount whole;
  TavoDrawList* layer = document.Page(0)->Layer(0);
  for (int i = 0; i < layer->Count(); ++i)
    CountRead(*static_cast<PageObject*>(layer->Object(i)), &whole);
  EXPECT_EQ(whole.pageFiles, kMostPageFileReads);
  EXPECT_EQ(Lines(said), 1u) << said;
}

// Few reads of a large page file of the smallest elements: the objects
// they build are the bound before their bytes are.
TEST(PageObjectTest, PageFilesMeetTheBudgetOfObjectsBuilt) {
  const std::string dir = MakeTempDir("pagewide") + "/";
  std::string said;
  const int leafBoxes = 20000;
  ReadCount count =
      ReadFannedChain(dir, 1, 100, leafBoxes, &said, "<FILLEDRECT></FILLEDRECT>\n");
  // The read that passes the bound is the last.
  EXPECT_GE(count.objects, kMostPageFileObjects);
  EXPECT_LE(count.objects, kMostPageFileObjects + leafBoxes + 100);
  EXPECT_LT(count.pageFiles, 100);
  EXPECT_EQ(Lines(said), 1u) << said;
}

// One page file of 1 MB named 1,024 times by a document: the reads stop
// when their bytes reach the budget, whoever names the file, with one line
// that names the budget; a document of distinct small page files is not
// affected.
TEST(PageObjectTest, OnePageFileNamedManyTimesReadsWithinTheBytesBudget) {
  const std::string dir = MakeTempDir("pagebytes") + "/";
  std::string page = "<DOC>\n";
  while (page.size() < (1 << 20)) page += kRedBox;
  WriteFile(dir + "big.wb", page + "</DOC>\n");
  const long long size = static_cast<long long>(page.size() + 7);
  std::string doc = "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER>\n";
  for (int k = 0; k < 1024; ++k) doc += "<TAVOPAGE fname=big.wb></TAVOPAGE>\n";
  WriteFile(dir + "doc.wb", doc + "</LAYER>\n</PAGE>\n</DOC>\n");
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  TavoPageList document;
  document.Load((dir + "doc.wb").c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string said = testing::internal::GetCapturedStderr();
  ReadCount whole;
  TavoDrawList* layer = document.Page(0)->Layer(0);
  for (int i = 0; i < layer->Count(); ++i)
    CountRead(*static_cast<PageObject*>(layer->Object(i)), &whole);
  EXPECT_EQ(whole.pageFiles, kMostPageFileBytes / size);
  EXPECT_EQ(Lines(said), 1u) << said;
  EXPECT_NE(said.find(std::to_string(kMostPageFileBytes) + " bytes in all"), std::string::npos)
      << said;
  // A read of every name takes 33 times as long: tens of seconds, minutes
  // under the sanitizers, which make the bounded read itself take seconds.
  EXPECT_LT(seconds, kAddressSanitized ? 15.0 : 5.0);
  fprintf(stderr, "1 MB page file named 1024 times: %d read, %.2f s\n", whole.pageFiles, seconds);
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
