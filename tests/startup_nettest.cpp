// The program's command line, its main window and Quit, run as the real
// binary.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>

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

TEST(CommandLine, WrongArgumentCountsPrintUsageOnStandardErrorAndEndWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"224.1.1.1"},
      {"224.1.1.1", "7000"},
      {"224.1.1.1", "7000", "1", "5000", "extra"},
      {"a", "b", "c", "d", "e", "f"},
      // The toolkit's options, wherever they stand, are taken out first;
      // what is left is counted, before any display is opened.
      {"-display", ":0", "224.1.1.1"},
      {"224.1.1.1", "-geometry", "+10+10", "7000"},
      {"-name", "board", "-xrm", "*iconName: x", "224.1.1.1", "7000", "1", "5000", "extra"},
  };
  for (const auto& args : cases) {
    std::string dir = MakeTavoDir("usage");
    ChildProcess tavo;
    ASSERT_TRUE(StartTavo(tavo, dir, args));
    EXPECT_EQ(tavo.Wait(10000), 2) << args.size();
    EXPECT_EQ(tavo.Stderr(), UsageFor(TavoBinary())) << args.size();
    EXPECT_EQ(tavo.Stdout(), "") << args.size();
  }
}

// Each bad value is refused before anything starts, with one line that
// names it.
TEST(CommandLine, ValuesOutOfRangeAreRefusedWithALineNamingThem) {
  struct Case {
    std::vector<std::string> args;
    std::string value;  // quoted in the one line on standard error
  };
  const std::vector<Case> cases = {
      {{"224.1.1.1", "notaport", "1"}, "port \"notaport\""},
      {{"224.1.1.1", "70000", "1"}, "port \"70000\""},
      {{"224.1.1.1", "-5", "1"}, "port \"-5\""},
      {{"224.1.1.1", "0", "1"}, "port \"0\""},
      // The telepointer's port, 2 above, would not be one.
      {{"224.1.1.1", "65534", "1"}, "port \"65534\""},
      {{"224.1.1.1", "7000x", "1"}, "port \"7000x\""},
      {{"224.1.1.1", "", "1"}, "port \"\""},
      {{"224.1.1.1", "99999999999999999999", "1"}, "port \"99999999999999999999\""},
      {{"224.1.1.1", "7000", "notaport"}, "TTL \"notaport\""},
      {{"224.1.1.1", "7000", "256"}, "TTL \"256\""},
      {{"224.1.1.1", "7000", "-5"}, "TTL \"-5\""},
      {{"224.1.1.1", "7000", "1", "notaport"}, "daemon port \"notaport\""},
      {{"224.1.1.1", "7000", "1", "70000"}, "daemon port \"70000\""},
      {{"224.1.1.1", "7000", "1", "-5"}, "daemon port \"-5\""},
      {{"224.1.1.1", "7000", "1", "0"}, "daemon port \"0\""},
      {{"224.100.100.1000", "7000", "1"}, "group address \"224.100.100.1000\""},
      // Only plain digits are numbers: no sign, no space on either side.
      {{"224.1.1.1", " 6543", "1"}, "port \" 6543\""},
      {{"224.1.1.1", "+6543", "1"}, "port \"+6543\""},
      {{"224.1.1.1", "6543 ", "1"}, "port \"6543 \""},
      {{"224.1.1.1", "0x20", "1"}, "port \"0x20\""},
      {{"224.1.1.1", "7000", "+1"}, "TTL \"+1\""},
      {{"224.1.1.1", "7000", "1", " 5000"}, "daemon port \" 5000\""},
      // Not an IPv4 multicast group: nothing that could be joined.
      {{"not.an.address", "7000", "1"}, "group address \"not.an.address\""},
      {{"10.0.0.1", "7000", "1"}, "group address \"10.0.0.1\""},
      {{"240.0.0.1", "7000", "1"}, "group address \"240.0.0.1\""},
      {{"223.255.255.255", "7000", "1"}, "group address \"223.255.255.255\""},
      {{"224.2.2.256", "7000", "1"}, "group address \"224.2.2.256\""},
      {{"224.2.2", "7000", "1"}, "group address \"224.2.2\""},
      {{" 224.2.2.2", "7000", "1"}, "group address \" 224.2.2.2\""},
      {{"", "7000", "1"}, "group address \"\""},
  };
  for (const auto& c : cases) {
    std::string dir = MakeTavoDir("badvalue");
    ChildProcess tavo;
    ASSERT_TRUE(StartTavo(tavo, dir, c.args, {"KRT_LOG=" + dir + "/krt.log"}));
    EXPECT_EQ(tavo.Wait(10000), 2) << c.value;
    const std::string err = tavo.Stderr();
    EXPECT_EQ(err.rfind(TavoBinary() + ": " + c.value + " ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(tavo.Stdout(), "") << c.value;
    // Refused before anything starts: no daemon ran.
    EXPECT_NE(access((dir + "/krt.log").c_str(), F_OK), 0) << c.value;
  }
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

// Three and four arguments, the largest values in range among them, start
// the program; Quit ends it with 0.
TEST_F(MainWindow, ArgumentsSetTheTitleAndQuitEndsWithZero) {
  struct Case {
    std::vector<std::string> args;
    const char* title;
  } cases[] = {
      {{"224.9.8.7", "7000", "3"}, "Vidozer 1.4       224.9.8.7/7000\n"},
      {{"224.9.8.7", "65533", "255", "65535"}, "Vidozer 1.4       224.9.8.7/65533\n"},
  };
  for (const Case& c : cases) {
    ChildProcess tavo;
    Window shell = Launch(tavo, c.args);
    ASSERT_NE(shell, 0u) << tavo.Stderr();
    EXPECT_EQ(WindowTitle(display, shell), c.title);

    // The Quit button is the 60 x 35 child at the form's origin.
    Window quit = FindChildOfSize(display, shell, 60, 35);
    ASSERT_NE(quit, 0u);
    ASSERT_TRUE(ClickAt(quit, 30, 17));
    EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
  }
}

// The toolkit takes its standard options wherever they stand: -geometry
// places the shell, -name names it, -xrm sets a resource, -display chooses
// the server with DISPLAY unset; the program's own arguments around them
// are read as without them.
TEST_F(MainWindow, TheToolkitsOptionsWorkAmongTheArguments) {
  std::string dir = MakeTavoDir("toolkit");
  ChildProcess tavo;
  ASSERT_TRUE(StartTavo(tavo, dir,
                        {"-display", TestDisplayName(), "224.9.8.7", "-name", "board", "7000",
                         "-xrm", "*iconName: whiteboard", "3", "-geometry", "+150+120"},
                        {"DISPLAY"}));
  Window shell = FindWindowByTitle(display, "Vidozer 1.4");
  ASSERT_NE(shell, 0u) << tavo.Stderr();
  EXPECT_EQ(WindowTitle(display, shell), "Vidozer 1.4       224.9.8.7/7000\n");

  XClassHint hint;
  ASSERT_TRUE(XGetClassHint(display, shell, &hint));
  EXPECT_STREQ(hint.res_name, "board");
  EXPECT_STREQ(hint.res_class, "tavo");
  XFree(hint.res_name);
  XFree(hint.res_class);

  char* icon_name = nullptr;
  ASSERT_TRUE(XGetIconName(display, shell, &icon_name));
  EXPECT_STREQ(icon_name, "whiteboard");
  XFree(icon_name);

  int x = -1, y = -1;
  Window child;
  XTranslateCoordinates(display, shell, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 120);

  Window quit = FindChildOfSize(display, shell, 60, 35);
  ASSERT_NE(quit, 0u);
  ASSERT_TRUE(ClickAt(quit, 30, 17));
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
}

}  // namespace
