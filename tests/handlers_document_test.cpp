// Documents and pages named by data units: loading, inserting with the
// template question (answered through the dialog's nested loop), and names
// that must not be read.
#include <gtest/gtest.h>
// After gtest: X defines macros that clash with its names.
#include <Xm/MessageB.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "document/Template.h"
#include "receiver/AppShell.h"
#include "receiver/Dialogs.h"
#include "receiver/UnitFiles.h"
#include "tests/harness/Child.h"
#include "tests/harness/HandlerDocument.h"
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

TEST_F(DocumentUnits, NamesThatCannotOrMustNotBeReadAreIgnored) {
  mkdir("folder", 0755);
  mkfifo("pipe", 0644);
  mkdir("sub", 0755);
  WriteFile("sub/one.wb", "<DOC>\n" + Page("S") + "</DOC>\n");
  const std::string absolute = dir_ + "/three.wb";
  for (const char* name : {"missing.wb", "folder", "pipe", "", "/dev/zero", absolute.c_str(),
                           "../documents/three.wb", "sub/../three.wb"}) {
    TavoPageList* before = TheDocument;
    SendUnit(FileUnit(KIND_DOCUMENT, name));
    SendUnit(FileUnit(KIND_PAGES, name));
    EXPECT_EQ(TheDocument, before) << name;
    EXPECT_EQ(TheDocument->Count(), 1) << name;
  }
  EXPECT_TRUE(ReadableUnitFile("sub/one.wb"));
  EXPECT_TRUE(ReadableUnitFile("./three.wb"));
  SendUnit(FileUnit(KIND_DOCUMENT, "sub/one.wb"));
  EXPECT_EQ(TheDocument->Count(), 1);
  EXPECT_STREQ(TheDocument->CurrentPage()->name, "S");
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

TEST_F(DocumentQuestion, ADocumentArrivingDuringTheQuestionWaitsForTheInsertion) {
  SendUnit(FileUnit(KIND_DOCUMENT, "two.wb"));
  TavoPageList* inserting = TheDocument;
  bool replaced_early = false;
  int asked = InsertAnswering(XmDIALOG_CANCEL_BUTTON, [&] {
    if (TheDocument != inserting) replaced_early = true;
    SendUnit(FileUnit(KIND_DOCUMENT, "three.wb"));
    SendUnit(FileUnit(KIND_PAGES, "missing.wb"));
    if (TheDocument != inserting) replaced_early = true;
  });
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(replaced_early);
  // The insertion finished, then the waiting document replaced the result.
  EXPECT_EQ(PageNumbers(), (Numbers{0, 1, 2}));
  EXPECT_EQ(TheDocument->Count(), 3);
}

}  // namespace
