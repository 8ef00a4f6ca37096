// The program's command line, its main window and Quit, run as the real
// binary.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/XServer.h"

namespace {

// Daemon socket files stay apart from those of other tests.
const bool kPrivateTmp = EnterPrivateTmp();

const char* kUsage = "Usage: %s <addr> <port> <ttl> [krtport]\n";

std::string UsageFor(const std::string& program) {
  char text[512];
  std::snprintf(text, sizeof text, kUsage, program.c_str());
  return text;
}

TEST(CommandLine, WrongArgumentCountsPrintUsageAndEndWithZero) {
  const std::vector<std::vector<std::string>> cases = {
      {"224.1.1.1"},
      {"224.1.1.1", "7000"},
      {"224.1.1.1", "7000", "1", "5000", "extra"},
      {"a", "b", "c", "d", "e", "f"},
      // Toolkit options count: the count is tested before the toolkit starts.
      {"-display", ":0"},
  };
  for (const auto& args : cases) {
    std::string dir = MakeTavoDir("usage");
    ChildProcess tavo;
    ASSERT_TRUE(StartTavo(tavo, dir, args));
    EXPECT_EQ(tavo.Wait(10000), 0) << args.size();
    EXPECT_EQ(tavo.Stdout(), UsageFor(TavoBinary())) << args.size();
  }
}

TEST(CommandLine, AddressTooLongForTheLogOnIsRefused) {
  std::string dir = MakeTavoDir("longaddr");
  ChildProcess tavo;
  ASSERT_TRUE(StartTavo(tavo, dir, {"224.100.100.1000", "7000", "1"}));
  EXPECT_EQ(tavo.Wait(10000), 1);
  EXPECT_NE(tavo.Stderr().find("224.100.100.1000"), std::string::npos);
}

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    display = OpenTestDisplay();
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override { XCloseDisplay(display); }

  // Starts tavo and finds its shell; returns the shell.
  Window Launch(ChildProcess& tavo, const std::vector<std::string>& args) {
    std::string dir = MakeTavoDir("window");
    EXPECT_TRUE(StartTavo(tavo, dir, args));
    return FindWindowByTitle(display, "Vidozer 1.4");
  }

  Display* display = nullptr;
};

TEST_F(MainWindow, DefaultsGiveTheTitleAndAWhiteDrawingArea) {
  ChildProcess tavo;
  Window shell = Launch(tavo, {});
  ASSERT_NE(shell, 0u) << tavo.Stderr();
  EXPECT_EQ(WindowTitle(display, shell), "Vidozer 1.4       224.2.2.2/6543\n");

  XClassHint hint;
  ASSERT_TRUE(XGetClassHint(display, shell, &hint));
  EXPECT_STREQ(hint.res_class, "tavo");
  XFree(hint.res_name);
  XFree(hint.res_class);

  XWindowAttributes shell_size;
  XGetWindowAttributes(display, shell, &shell_size);
  EXPECT_EQ(shell_size.width, 612);
  EXPECT_EQ(shell_size.height, 792);

  Window area = DrawingArea(display, shell);
  ASSERT_NE(area, 0u);
  // Clearing repaints with the window's background: white.
  XClearArea(display, area, 0, 0, 200, 200, False);
  XSync(display, False);
  EXPECT_EQ(CountPixels(display, area, 0, 0, 200, 200, RgbPixel(255, 255, 255)), 200 * 200);
}

TEST_F(MainWindow, ThreeArgumentsSetTheTitleAndQuitEndsWithZero) {
  ChildProcess tavo;
  Window shell = Launch(tavo, {"224.9.8.7", "7000", "3"});
  ASSERT_NE(shell, 0u) << tavo.Stderr();
  EXPECT_EQ(WindowTitle(display, shell), "Vidozer 1.4       224.9.8.7/7000\n");

  // The Quit button is the 60 x 35 child at the form's origin.
  Window quit = FindChildOfSize(display, shell, 60, 35);
  ASSERT_NE(quit, 0u);
  ASSERT_TRUE(ClickAt(quit, 30, 17));
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
}

}  // namespace
