// Documents and pages named by data units: loading, inserting with the
// template question (answered through the dialog's nested loop), and names
// that must not be read.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <Xm/MessageB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "document/TagFile.h"
#include "document/TavoOverlay.h"
#include "document/TavoOverlayList.h"
#include "document/Template.h"
#include "document/TemplateList.h"
#include "receiver/AppShell.h"
#include "receiver/Dialogs.h"
#include "receiver/DocumentHandlers.h"
#include "receiver/HeldUnits.h"
#include "receiver/PageCommands.h"
#include "receiver/UnitFiles.h"
#include "tests/harness/Child.h"
#include "tests/harness/HandlerDocument.h"
#include "tests/harness/HeapInUse.h"
#include "tests/harness/InProcessShell.h"
#include "tests/harness/Units.h"

namespace {

using Numbers = std::vector<int>;

std::string Page(const char* name, const char* objects = "", const char* extra = "") {
  return std::string("<PAGE backg=7 name=\"") + name + "\"" + extra + ">\n<LAYER>\n" + objects +
         "</LAYER>\n</PAGE>\n";
}
const char kRect[] = "<FILLEDRECT x=10 y=20 width=30 height=40 fcolor=1></FILLEDRECT>\n";

MessageRecord FileUnit(int kind, const char* name, int number = 0) {
  MessageRecord r = UnitOf(kind == KIND_DOCUMENT ? 56 : 68, kind, number, 0, 0);
  r.PutString(MSG_CODE, 32, name);
  return r;
}

class DocumentUnits : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    dir_ = MakeTempDir("documents");
    ASSERT_EQ(getcwd(cwd_, sizeof cwd_), cwd_);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    WriteFile("three.wb", "<DOC>\n" + Page("A", kRect) + Page("B", "") +
                              Page("C", (std::string(kRect) + kRect).c_str()) + "</DOC>\n");
    WriteFile("two.wb", "<DOC>\n<TEMPLATE name=\"x\">\n" + std::string(kRect) +
                            "</TEMPLATE>\n" + Page("D", kRect, " template=\"Template00\"") +
                            Page("E") + "</DOC>\n");
  }
  void TearDown() override {
    ASSERT_EQ(chdir(cwd_), 0);
    HandlerTest::TearDown();
  }
  Numbers PageNumbers() {
    Numbers numbers;
    TheDocument->ForEach([&](void* p) { numbers.push_back(static_cast<TavoPage*>(p)->number); });
    return numbers;
  }
  std::string dir_;
  char cwd_[4096];
};

TEST_F(DocumentUnits, LoadNumbersPagesAndObjectsAndForgetsDeletions) {
  SendUnit(FilledRectUnit(0, 5, 0, 0, 10, 10, 1));
  SendUnit(UnitOf(36, KIND_REMOVE, 5, 1, 0));
  ASSERT_NE(TheDeletedList.head, nullptr);
  SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1, 2}));
  EXPECT_EQ(TheDocument->counter, 3);
  EXPECT_EQ(TheDocument->Current(), 0);
  EXPECT_EQ(TheDeletedList.head, nullptr);
  EXPECT_EQ(LayerNumbers(2), (Numbers{0, 1}));
  EXPECT_EQ(PageNumbered(2)->counter, 2);
  // A creation unit with the old number makes a new object.
  SendUnit(FilledRectUnit(0, 5, 0, 0, 10, 10, 1));
  EXPECT_EQ(LayerNumbers(0), (Numbers{0, 5}));
}

// Each document unit replaces the document whole: nothing of the one
// before stays behind, nor of the page that the new one is made with.
TEST_F(DocumentUnits, RepeatedDocumentUnitsKeepNothing) {
  auto load = [](int times) {
    for (int i = 0; i < times; ++i) SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
  };
  load(50);
  const size_t before = HeapInUse();
  load(1000);
  // A page or a layer alone takes well over 32 bytes.
  EXPECT_LT(HeapInUse(), before + 1000 * 32 / 2);
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1, 2}));
}

TEST_F(DocumentUnits, NamesThatCannotOrMustNotBeReadAreIgnored) {
  mkdir("folder", 0755);
  mkfifo("pipe", 0644);
  mkdir("sub", 0755);
  WriteFile("sub/one.wb", "<DOC>\n" + Page("S") + "</DOC>\n");
  // Symbolic links in the directory: one to a file beside it, one out of it.
  const std::string outside = MakeTempDir("outside");
  WriteFile(outside + "/far.wb", "<DOC>\n" + Page("F") + "</DOC>\n");
  ASSERT_EQ(symlink((outside + "/far.wb").c_str(), "far.wb"), 0);
  ASSERT_EQ(symlink("sub/one.wb", "near.wb"), 0);
  const std::string absolute = dir_ + "/three.wb";
  for (const char* name : {"missing.wb", "folder", "pipe", "", "/dev/zero", absolute.c_str(),
                           "../documents/three.wb", "sub/../three.wb", "far.wb"}) {
    TavoPageList* before = TheDocument;
    SendUnit(FileUnit(KIND_DOCUMENT, name));
    SendUnit(FileUnit(KIND_PAGES, name));
    EXPECT_EQ(TheDocument, before) << name;
    EXPECT_EQ(TheDocument->Count(), 1) << name;
  }
  EXPECT_TRUE(ReadableUnitFile("sub/one.wb"));
  EXPECT_TRUE(ReadableUnitFile("./three.wb"));
  EXPECT_TRUE(ReadableUnitFile("near.wb"));
  SendUnit(FileUnit(KIND_DOCUMENT, "near.wb"));
  EXPECT_EQ(TheDocument->Count(), 1);
  EXPECT_STREQ(TheDocument->CurrentPage()->name, "S");
}

// A sparse file one byte over the limit, a readable document at its start:
// each unit that names it says so in one line and leaves the document as
// it was.
TEST_F(DocumentUnits, AFileOverTheSizeLimitChangesNothing) {
  SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
  TavoPageList* before = TheDocument;
  WriteFile("huge.wb", "<DOC>\n" + Page("H", kRect) + "</DOC>\n");
  ASSERT_EQ(truncate("huge.wb", static_cast<off_t>(kMaxTagFileSize) + 1), 0);
  const std::string line = "could not open huge.wb: larger than 256 MiB\n";
  testing::internal::CaptureStderr();
  SendUnit(FileUnit(KIND_DOCUMENT, "huge.wb"));
  SendUnit(FileUnit(KIND_PAGES, "huge.wb"));
  LoadOverlayFile("huge.wb", 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), line + line + line);
  EXPECT_EQ(TheDocument, before);
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1, 2}));
  EXPECT_EQ(TheDocument->Current(), 0);
  EXPECT_EQ(LayerNumbers(2), (Numbers{0, 1}));
  EXPECT_EQ(TheDocument->CurrentPage()->overlays, nullptr);

  // At the limit itself the file is read.
  ASSERT_EQ(truncate("huge.wb", static_cast<off_t>(kMaxTagFileSize)), 0);
  SendUnit(FileUnit(KIND_DOCUMENT, "huge.wb"));
  ASSERT_EQ(TheDocument->Count(), 1);
  EXPECT_STREQ(TheDocument->CurrentPage()->name, "H");
  unlink("huge.wb");
}

TEST_F(DocumentUnits, InsertedPagesFollowTheCurrentPage) {
  SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
  TheDocument->SetCurrent(1);
  SendUnit(FileUnit(KIND_PAGES, "two.wb", 8));
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1, 3, 4, 2}));
  EXPECT_EQ(TheDocument->Current(), 2);
  EXPECT_EQ(TheDocument->counter, 5);
  EXPECT_STREQ(TheDocument->CurrentPage()->name, "D");
  EXPECT_EQ(LayerNumbers(3), (Numbers{0}));
  // The template joined the document under the name of its place.
  ASSERT_NE(TheDocument->templates->first, nullptr);
  EXPECT_STREQ(TheDocument->templates->first->name, "Template00");
  EXPECT_EQ(PageNumbered(3)->pageTemplate, TheDocument->templates->first);
}

// The question, answered by a click; while it is open, further units arrive.
class DocumentQuestion : public DocumentUnits {
 protected:
  static Widget Button(unsigned char which) {
    return QuestionDialog ? XmMessageBoxGetChild(QuestionDialog, which) : nullptr;
  }
  // Inserts two.wb after the page D (which has a template); each question is
  // answered with `button` after `during` has run inside the dialog's loop.
  int asked_once_ = 0;
  int InsertAnswering(unsigned char button, std::function<void()> during) {
    TheAppShell = TestAppShell();
    int asked = 0;
    std::unique_ptr<DialogDriver> driver;
    auto ask = [&] {
      driver.reset(new DialogDriver(
          [button] { return Button(button); },
          [&, button] {
            ++asked;
            if (during) during();
            return std::vector<std::vector<std::string>>{ClickWidgetArgs(Button(button))};
          },
          [] { QuestionAnswer = -1; }));
    };
    ask();
    // A second driver for the second question, started by the first page.
    struct Restart {
      static void Tick(XtPointer self, XtIntervalId*) {
        (*static_cast<std::function<void()>*>(self))();
      }
    };
    XtIntervalId pending = 0;
    std::function<void()> rearm = [&] {
      pending = 0;
      if (asked == 1 && driver && driver->Finish()) ask();
      if (asked < 2) pending = XtAppAddTimeOut(TheAppShell->appContext, 50, Restart::Tick, &rearm);
    };
    pending = XtAppAddTimeOut(TheAppShell->appContext, 50, Restart::Tick, &rearm);
    SendUnit(FileUnit(KIND_PAGES, "two.wb"));
    if (pending) XtRemoveTimeOut(pending);
    if (driver) {
      EXPECT_TRUE(driver->Finish());
    }
    TheAppShell = nullptr;
    return asked;
  }
};

TEST_F(DocumentQuestion, YesGivesEveryInsertedPageThePreviousTemplate) {
  SendUnit(FileUnit(KIND_DOCUMENT, "two.wb"));  // D with its template, then E
  Template* previous = TheDocument->CurrentPage()->pageTemplate;
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(InsertAnswering(XmDIALOG_OK_BUTTON, nullptr), 2);
  EXPECT_EQ(PageNumbers(), (Numbers{0, 2, 3, 1}));
  EXPECT_EQ(PageNumbered(2)->pageTemplate, previous);
  EXPECT_EQ(PageNumbered(3)->pageTemplate, previous);
}

// Every unit that arrives while the question is open waits, in arrival
// order, until the insertion is done: a creation unit for a page being
// inserted lands on that page, and units after a document load act on the
// loaded document.
TEST_F(DocumentQuestion, UnitsArrivingDuringTheQuestionWaitInArrivalOrder) {
  SendUnit(FileUnit(KIND_DOCUMENT, "two.wb"));  // pages 0 and 1; inserted: 2 and 3
  TavoPageList* inserting = TheDocument;
  bool applied_early = false;
  int asked = InsertAnswering(XmDIALOG_CANCEL_BUTTON, [&] {
    if (asked_once_++) return;
    SendUnit(FilledRectUnit(3, 40, 0, 0, 10, 10, 1));  // the second inserted page
    SendUnit(FilledRectUnit(2, 41, 0, 0, 10, 10, 1));
    if (TheDocument != inserting || TheDocument->Count() != 2) applied_early = true;
  });
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(applied_early);
  EXPECT_EQ(PageNumbers(), (Numbers{0, 2, 3, 1}));
  EXPECT_EQ(LayerNumbers(2), (Numbers{0, 41}));
  EXPECT_EQ(LayerNumbers(3), (Numbers{40}));
  EXPECT_EQ(TheDocument->Count(), 4) << "no stray pages";

  asked_once_ = 0;
  TheDocument->SetCurrent(0);
  asked = InsertAnswering(XmDIALOG_CANCEL_BUTTON, [&] {
    if (asked_once_++) return;
    SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
    SendUnit(FilledRectUnit(0, 42, 0, 0, 10, 10, 1));
    SendUnit(FileUnit(KIND_PAGES, "missing.wb"));
    if (TheDocument->Count() != 4 || TheDocument != inserting) applied_early = true;
  });
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(applied_early);
  // The insertion finished, then the waiting document replaced the result
  // and the drawing unit after it went to the new document's page 0.
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1, 2}));
  EXPECT_EQ(LayerNumbers(0), (Numbers{0, 42}));
  EXPECT_EQ(TheHeldUnits.count(), 0u);
  EXPECT_FALSE(TheHeldUnits.holding());
}

// Held units are bounded: past the bound, new units are dropped with one
// line, never those already held; a held insertion holds again, and what
// arrives then follows what was held before it.
std::vector<std::string> dispatched;
HeldUnits* nested = nullptr;

void Record(const unsigned char* data, size_t length) {
  std::string unit(reinterpret_cast<const char*>(data), length);
  dispatched.push_back(unit);
  if (unit == "insert") {
    nested->Begin();
    const unsigned char late[] = {'l', 'a', 't', 'e'};
    nested->Hold(late, sizeof late);
    nested->Finish(Record);
  }
}

TEST(HeldUnitsTest, BoundedInOrderAndNestedInsertionsKeepTheOrder) {
  HeldUnits held(3 * (200 + 64));
  nested = &held;
  dispatched.clear();
  held.Begin();
  EXPECT_TRUE(held.holding());
  std::vector<unsigned char> big(200, 'a');
  const unsigned char insert[] = {'i', 'n', 's', 'e', 'r', 't'};
  held.Hold(big.data(), big.size());
  held.Hold(insert, sizeof insert);
  big.assign(200, 'b');
  held.Hold(big.data(), big.size());
  testing::internal::CaptureStderr();
  big.assign(200, 'c');
  held.Hold(big.data(), big.size());  // past the bound
  held.Hold(insert, sizeof insert);  // small enough, but after a dropped one
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(held.count(), 3u);

  held.Finish(Record);
  EXPECT_FALSE(held.holding());
  EXPECT_EQ(held.count(), 0u);
  ASSERT_EQ(dispatched.size(), 4u);
  EXPECT_EQ(dispatched[0], std::string(200, 'a'));
  EXPECT_EQ(dispatched[1], "insert");
  EXPECT_EQ(dispatched[2], std::string(200, 'b')) << "held before the nested insertion";
  EXPECT_EQ(dispatched[3], "late");

  // After the wait there is room again.
  held.Begin();
  held.Hold(big.data(), big.size());
  EXPECT_EQ(held.count(), 1u);
  held.Finish(Record);
  EXPECT_EQ(dispatched.back(), std::string(200, 'c'));
}

// A file of templates only: its templates join under their new names, no
// page is inserted and no page number used up; the page after the current
// one becomes current (the last page stays current).
TEST_F(DocumentUnits, AFileOfTemplatesOnlyInsertsNoPage) {
  WriteFile("templates.wb", "<DOC>\n<TEMPLATE name=\"x\">\n" + std::string(kRect) +
                                "</TEMPLATE>\n<TEMPLATE name=\"y\">\n</TEMPLATE>\n</DOC>\n");
  struct Case {
    int current, expected;
  };
  for (const Case& c : {Case{1, 2}, Case{2, 2}}) {
    Reset();
    SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
    TheDocument->SetCurrent(c.current);
    SendUnit(FileUnit(KIND_PAGES, "templates.wb"));
    EXPECT_EQ(PageNumbers(), (Numbers{0, 1, 2}));
    EXPECT_EQ(TheDocument->counter, 3);
    EXPECT_EQ(TheDocument->Current(), c.expected) << "from " << c.current;
    SendUnit(FileUnit(KIND_PAGES, "two.wb"));
    EXPECT_EQ(TheDocument->CurrentPage()->number, 3) << "the next page number";
    std::vector<std::string> names;
    for (Template* t = TheDocument->templates->first; t; t = t->next) names.push_back(t->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Template00", "Template01", "Template02"}));
  }
}

// Deleting pages by number, down to an empty document; the page is taken
// out, not destroyed.
TEST_F(DocumentUnits, DeletePageTakesThePageOutAndLowersThePosition) {
  SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
  TavoPage* last = TheDocument->Page(2);
  TheDocument->SetCurrent(2);
  DeletePage(TheDocument, 2);
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1}));
  EXPECT_EQ(TheDocument->Current(), 1);
  EXPECT_EQ(last->number, 2);
  DeletePage(TheDocument, 7);  // no such page
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1}));
  EXPECT_EQ(TheDocument->Current(), 1);
  DeletePage(TheDocument, 0);  // before the current one: the position stays
  EXPECT_EQ(PageNumbers(), (Numbers{1}));
  EXPECT_EQ(TheDocument->Current(), 1);
  EXPECT_EQ(TheDocument->CurrentPage(), nullptr);
  DeletePage(TheDocument, 1);
  EXPECT_EQ(TheDocument->Count(), 0);
  EXPECT_EQ(TheDocument->Current(), 0);
  EXPECT_EQ(TheDocument->CurrentPage(), nullptr);
  delete last;
}

TEST_F(DocumentUnits, LoadOverlayFileAddsAHiddenInactiveCurrentOverlay) {
  WriteFile("sheet.wb", "<DOC>\n<LAYER>\n" + std::string(kRect) + kRect + "</LAYER>\n</DOC>\n");
  SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
  TavoPage* page = TheDocument->CurrentPage();
  LoadOverlayFile("missing.wb", 4);
  LoadOverlayFile("../sheet.wb", 4);
  EXPECT_EQ(page->overlays, nullptr);
  LoadOverlayFile("sheet.wb", 4);
  LoadOverlayFile("sheet.wb", 9);
  ASSERT_NE(page->overlays, nullptr);
  ASSERT_EQ(page->overlays->Count(), 2);
  EXPECT_EQ(page->overlays->Current(), 1);
  TavoOverlay* overlay = page->overlays->Overlay(1);
  EXPECT_EQ(overlay->number, 9);
  EXPECT_EQ(overlay->active, 0);
  std::vector<DrawObject*> objects;
  overlay->Layer(0)->ForEach([&](void* o) { objects.push_back(static_cast<DrawObject*>(o)); });
  ASSERT_EQ(objects.size(), 2u);
  for (DrawObject* object : objects) {
    EXPECT_FALSE(object->visible);
    EXPECT_GE(object->number, 1) << "numbered from the page's counter";
  }
  EXPECT_EQ(DisplayNumbers(0).size(), 5u) << "the page's own and both overlays' objects";
  // Shown by its number like any overlay page.
  MessageRecord show = UnitOf(36, KIND_PAGE_COMMAND, 9, 23, 0);
  SendUnit(show);
  EXPECT_EQ(overlay->active, 1);
  EXPECT_TRUE(objects[0]->visible && objects[1]->visible);
}

}  // namespace
