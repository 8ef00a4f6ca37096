// A document that names one large page file 1,024 times, loaded by a unit:
// the read stops at its bytes budget, so the window answers the next unit
// within a second or two instead of after a long freeze.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/harness/LiveReceiver.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"

namespace {

const bool kPrivateTmp = EnterPrivateTmp();

class ReadBudget : public LiveReceiverTest {};

TEST_F(ReadBudget, OnePageFileNamedManyTimesLeavesTheWindowAnswering) {
  dir = MakeTavoDir("readbudget");
  std::string page = "<DOC>\n";
  while (page.size() < (1 << 20))
    page += "<FILLEDRECT x=10 y=1004 width=20 height=10 fcolor=1></FILLEDRECT>\n";
  WriteFile(dir + "/big.wb", page + "</DOC>\n");
  std::string doc = "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER>\n";
  for (int k = 0; k < 1024; ++k) doc += "<TAVOPAGE fname=big.wb></TAVOPAGE>\n";
  WriteFile(dir + "/many.wb", doc + "</LAYER>\n</PAGE>\n</DOC>\n");
  ASSERT_NO_FATAL_FAILURE(Launch("224.6.5.1", 7510));

  const auto start = std::chrono::steady_clock::now();
  Send(FileDataUnit(1, "many.wb"));
  Send(FilledRectDataUnit(0, 1, 4, 300, 300, 360, 360));
  ASSERT_TRUE(WaitPixel(330, 330, blue, 10000)) << tavo.Stderr();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Alone it takes about a second, under the sanitizers too; reading all
  // 1,024 files takes tens of seconds. The margin is for a loaded machine.
  EXPECT_LT(seconds, 8.0);
  const std::string said = tavo.Stderr();
  EXPECT_NE(said.find("page files of 33554432 bytes in all"), std::string::npos) << said;
  std::fprintf(stderr, "the unit after the load was drawn %.2f s after it\n", seconds);
  ClickQuit();
  EXPECT_EQ(tavo.Wait(5000), 0);
}

}  // namespace
