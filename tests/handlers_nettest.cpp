// A presenter's session of documents, strokes, text runs and zoom against
// the real program and the daemon stand-in, read back from the window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <functional>
#include <string>
#include <vector>

#include "tests/harness/Child.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/ProcessCensus.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/XServer.h"
#include "tools/wbsend/DataUnit.h"
#include "tools/wbsend/GroupSender.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

const char* kGroup = "224.7.7.8";
constexpr int kPort = 7710;

class PresenterSession : public LiveReceiverTest {
 protected:
  void SetUp() override {
    dir = MakeTavoDir("handlers");
    WriteFile(dir + "/talk.wb",
              "<DOC>\n<PAGE backg=7 name=\"One\">\n<LAYER orient=bottomleft>\n"
              "<FILLEDRECT x=100 y=100 width=200 height=100 fcolor=4 position=1></FILLEDRECT>\n"
              "</LAYER>\n</PAGE>\n<PAGE backg=3 name=\"Two\">\n"
              "<LAYER orient=bottomleft>\n</LAYER>\n</PAGE>\n"
              "</DOC>\n");
    // A page on a yellow template, and a file of one empty page.
    WriteFile(dir + "/sheet.wb",
              "<DOC>\n<TEMPLATE name=\"t\">\n"
              "<FILLEDRECT x=900 y=700 width=100 height=100 fcolor=3></FILLEDRECT>\n"
              "</TEMPLATE>\n<PAGE backg=7 name=\"T\" template=\"Template00\">\n"
              "<LAYER>\n</LAYER>\n</PAGE>\n</DOC>\n");
    WriteFile(dir + "/blank.wb", "<DOC>\n<PAGE backg=7 name=\"B\">\n<LAYER>\n</LAYER>\n"
                                 "</PAGE>\n</DOC>\n");
    Launch(kGroup, kPort);
  }
  void SendLine(int n, int x1, int y1, int x2, int y2, int colour, int width) {
    DataUnit unit(68);
    unit.Header(3, n, 1, 0).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
    unit.Float(48, Fy(y2)).Word(52, colour).Word(60, width);
    Send(unit);
  }
  // Types the percentage into the Zoom field until `shown` holds.
  // Typing goes through the X server like a user's; on a loaded machine a
  // key can come too early for the field, so the entry is made again then.
  bool ZoomTo(const char* percent, const std::function<bool()>& shown) {
    Window zoom = FindChildOfSize(display, shell, 70, 35);
    if (!zoom) return false;
    for (int attempt = 0; attempt < 3; attempt++) {
      if (!Xdotool({"mousemove", "0", "0"}) || !ClickAt(zoom, 35, 17) ||
          !Xdotool({"mousemove", "--window", std::to_string(zoom), "5", "5"}) ||
          !Xdotool({"key", "End", "BackSpace", "BackSpace", "BackSpace", "BackSpace",
                    "BackSpace"}) ||
          !TypeAndReturn(zoom, percent))
        return false;
      if (shown()) return true;
    }
    return false;
  }
  // The Zoom field's pixels, with the pointer away from it.
  std::vector<unsigned long> ZoomFieldPixels() {
    Xdotool({"mousemove", "--window", std::to_string(area), "600", "900"});
    usleep(300000);
    XSync(display, False);
    Window zoom = FindChildOfSize(display, shell, 70, 35);
    std::vector<unsigned long> pixels;
    for (int y = 0; y < 35; ++y)
      for (int x = 0; x < 70; ++x) pixels.push_back(PixelAt(display, zoom, x, y));
    return pixels;
  }
  void SendBox(int n, int page, int x1, int y1, int x2, int y2, int colour) {
    Send(FilledRectDataUnit(page, n, colour, x1, y1, x2, y2));
  }
  void SendFile(int kind, const char* name) { Send(FileDataUnit(kind, name)); }
  bool WaitCount(int x, int y, int w, int h, unsigned long pixel, int at_least) {
    for (int waited = 0; waited < 5000; waited += 20) {
      XSync(display, False);
      if (CountPixels(display, area, x, y, w, h, pixel) >= at_least) return true;
      usleep(20000);
    }
    return false;
  }

};

TEST_F(PresenterSession, DocumentStrokesTextAndZoom) {
  // The document by name: its first page is drawn; its pages are 0 and 1.
  DataUnit load(56);
  Send(load.Header(1, 0, 0, 0).String(24, 32, "talk.wb"));
  ASSERT_TRUE(WaitPixel(200, 150, blue)) << tavo.Stderr();
  DataUnit go(36);
  Send(go.Header(12, 1, 21, 0));
  ASSERT_TRUE(WaitPixel(200, 150, yellow));
  Send(go.Header(12, 0, 21, 0));
  ASSERT_TRUE(WaitPixel(200, 150, blue));

  // A red stroke as segments, then the polyline that replaces them; moving
  // the polyline redraws the page with it at its new place.
  SendLine(20, 400, 400, 400, 400, 1, 5);
  SendLine(21, 400, 400, 600, 400, 1, 5);
  SendLine(22, 600, 400, 600, 600, 1, 5);
  ASSERT_TRUE(WaitPixel(500, 400, red));
  DataUnit poly(60);
  Send(poly.Header(3, 23, 20, 0).Word(36, 1).Word(44, 5).Word(48, 20).Word(52, 22));
  DataUnit move(44);
  Send(move.Header(13, 23, 3, 0).Float(36, Fx(0)).Float(40, Fy(100)));
  ASSERT_TRUE(WaitPixel(500, 500, red));
  EXPECT_EQ(PixelAt(display, area, 500, 400), white);
  EXPECT_EQ(PixelAt(display, area, 600, 650), red);

  // A text run and its characters: the page shows the text.
  DataUnit run(140);
  run.Header(3, 30, 13, 0).Float(36, Fx(100)).Float(40, Fy(800)).Word(52, 30).Word(60, 0);
  Send(run.String(64, 64, "Helvetica").Float(132, 40.0f));
  const std::string text = "Welcome";
  for (size_t i = 0; i < text.size(); ++i) {
    DataUnit c(52);
    c.Header(13, 30, 13, 0).Word(48, static_cast<int>(i));
    c.String(44, 4, std::string(1, text[i]));
    Send(c);
  }
  const unsigned long black = RgbPixel(0, 0, 0);
  ASSERT_TRUE(WaitCount(90, 760, 300, 60, black, 100));

  // Zoom 50%: the rectangle is drawn at half its place and size.
  ASSERT_TRUE(ZoomTo(
      "50", [&] { return WaitPixel(200, 150, white) && WaitPixel(100, 75, blue, 1000); }));
  EXPECT_EQ(PixelAt(display, area, 149, 99), blue);
  EXPECT_EQ(PixelAt(display, area, 151, 101), white);
  // Units go on at the new zoom: recolouring the document's object 0 (the
  // rectangle, numbered by the load) redraws it red at 50%.
  DataUnit colour(40);
  Send(colour.Header(13, 0, 11, 0).Word(36, 1));
  EXPECT_TRUE(WaitPixel(100, 75, red));
  EXPECT_EQ(PixelAt(display, area, 200, 150), white);
}

// A stroke or polyline drawn segment by segment, then made one object from
// its segments, looks on the window as it did once the page is redrawn
// (kind 42 redraws it): the first segment's two ends are both vertices.
TEST_F(PresenterSession, PointListsLookTheSameAfterARedraw) {
  struct Case {
    int code;  // freehand 9, polyline 20
    int width;
  } cases[] = {{9, 5}, {20, 1}, {20, 9}};
  const unsigned long black = RgbPixel(0, 0, 0);
  int n = 100;
  for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
    SCOPED_TRACE(testing::Message() << "code " << cases[c].code << " width " << cases[c].width);
    const int left = 80 + 380 * static_cast<int>(c);
    const int xs[] = {left, left + 200, left + 200, left + 60};
    const int ys[] = {200, 230, 450, 400};
    const int first = n;
    for (int i = 0; i < 3; ++i) SendLine(n++, xs[i], ys[i], xs[i + 1], ys[i + 1], 1, cases[c].width);
    DataUnit list(60);
    list.Header(3, n++, cases[c].code, 0).Word(36, 1).Word(44, cases[c].width);
    Send(list.Word(48, first).Word(52, n - 2).Word(56, 0));
    // A box drawn after each unit tells that the ones before it are done.
    SendBox(n++, 0, left, 900, left + 20, 920, 0);
    ASSERT_TRUE(WaitPixel(left + 10, 910, black)) << tavo.Stderr();
    const std::vector<unsigned long> live = AreaPixels(display, area, left - 20, 180, 260, 300);
    ASSERT_GT(CountPixels(display, area, left, 195, 20, 10, red), 0) << "the first segment";
    DataUnit redraw(36);
    Send(redraw.Header(42, 0, 0, 0));
    SendBox(n++, 0, left + 40, 900, left + 60, 920, 0);
    ASSERT_TRUE(WaitPixel(left + 50, 910, black));
    const std::vector<unsigned long> redrawn = AreaPixels(display, area, left - 20, 180, 260, 300);
    ASSERT_EQ(live.size(), redrawn.size());
    size_t differ = 0;
    for (size_t i = 0; i < live.size(); ++i) differ += live[i] != redrawn[i];
    EXPECT_EQ(differ, 0u);
  }
}

// The presenter's first page is the start-up page: a unit for page 0 lands
// on the page shown, and a zoom right after start-up shows it doubled.
TEST_F(PresenterSession, StartUpPageIsPageZeroAndZooms) {
  SendBox(5, 0, 100, 100, 300, 200, 4);
  ASSERT_TRUE(WaitPixel(200, 150, blue)) << tavo.Stderr();
  ASSERT_TRUE(ZoomTo("200", [&] { return WaitPixel(500, 300, blue, 2000); }));
  EXPECT_EQ(PixelAt(display, area, 250, 250), blue);
  EXPECT_EQ(PixelAt(display, area, 610, 300), white);
  EXPECT_EQ(PixelAt(display, area, 500, 410), white);
}

// After a document load the Zoom field shows the new document's 100%,
// exactly as a typed 100 leaves it.
TEST_F(PresenterSession, ZoomFieldShowsOneHundredAfterALoad) {
  ASSERT_TRUE(ZoomTo("100", [] { return true; }));
  const std::vector<unsigned long> hundred = ZoomFieldPixels();
  SendBox(5, 0, 100, 100, 300, 200, 4);
  ASSERT_TRUE(WaitPixel(200, 150, blue));
  ASSERT_TRUE(ZoomTo("200", [&] { return WaitPixel(500, 300, blue, 2000); }));
  ASSERT_NE(ZoomFieldPixels(), hundred);
  SendFile(1, "talk.wb");
  ASSERT_TRUE(WaitPixel(200, 150, blue));  // its rectangle at 1.0
  ASSERT_TRUE(WaitPixel(500, 300, white));
  EXPECT_EQ(ZoomFieldPixels(), hundred);
}

// While the template question is open, units wait and are shown in their
// order after the answer; the telepointer moves meanwhile.
TEST_F(PresenterSession, UnitsDuringTheTemplateQuestionAreShownAfterTheAnswer) {
  SendFile(1, "sheet.wb");  // page 0 on the template; the next page number is 1
  ASSERT_TRUE(WaitPixel(950, 750, yellow)) << tavo.Stderr();
  auto answer = [&] {
    Window dialog = FindWindowByTitle(display, "dialog", 10000);
    if (!dialog) return false;
    Xdotool({"mousemove", "--window", std::to_string(dialog), "20", "20"});
    usleep(200000);
    return Xdotool({"key", "Return"});
  };

  // A creation unit for the page being inserted.
  SendFile(2, "blank.wb");
  ASSERT_NE(FindWindowByTitle(display, "dialog", 10000), 0u) << tavo.Stderr();
  SendBox(6, 1, 100, 100, 300, 200, 4);
  DataUnit pointer(44);
  // Away from the dialog, which stands over the middle of the window.
  pointer.Header(3, 0, 42, 0).Float(36, Fx(200)).Float(40, Fy(950));
  ASSERT_TRUE(sender.SendPointer(pointer.bytes()));
  bool pointed = false;
  for (int waited = 0; waited < 5000 && !pointed; waited += 20) {
    XSync(display, False);
    pointed = CountPixels(display, area, 170, 949, 32, 32, red) > 0;
    if (!pointed) usleep(20000);
  }
  EXPECT_TRUE(pointed) << "the telepointer moves while the question is open";
  usleep(300000);
  EXPECT_NE(PixelAt(display, area, 200, 150), blue) << "held until the answer";
  ASSERT_TRUE(answer());
  EXPECT_TRUE(WaitPixel(200, 150, blue)) << "on the inserted page, which is shown";
  EXPECT_TRUE(WaitPixel(950, 750, yellow)) << "Yes: the previous page's template";

  // A document load and a drawing unit right after it.
  SendFile(2, "blank.wb");
  ASSERT_NE(FindWindowByTitle(display, "dialog", 10000), 0u);
  SendFile(1, "talk.wb");
  SendBox(7, 0, 400, 400, 500, 500, 1);
  usleep(300000);
  ASSERT_TRUE(answer());
  EXPECT_TRUE(WaitPixel(450, 450, red)) << "drawn on the loaded document";
  EXPECT_TRUE(WaitPixel(200, 150, blue));
  EXPECT_TRUE(WaitPixel(950, 750, white));
}

// Every application unit forks; the ended children are reaped, whether
// their program was missing or ran and ended, however many there are.
TEST_F(PresenterSession, ApplicationsLeaveNoZombies) {
  mkdir((dir + "/tools").c_str(), 0755);
  for (const char* name : {"/quick", "/tools/quick"}) {
    WriteFile(dir + name, "#!/bin/sh\necho ran >> ran.log\n");
    chmod((dir + name).c_str(), 0755);
  }
  const char* names[] = {"missing", "quick", "tools/quick", "tools/missing"};
  for (int i = 0; i < 200; ++i) {
    DataUnit unit(88);
    Send(unit.Header(31, i, 0, 0).String(24, 64, names[i % 4]));
  }
  int ran = 0, zombies = -1;
  for (int waited = 0; waited < 20000; waited += 100) {
    const std::string log = ReadFile(dir + "/ran.log");
    ran = static_cast<int>(std::count(log.begin(), log.end(), '\n'));
    zombies = static_cast<int>(ZombieChildren(tavo.pid()).size());
    if (ran == 100 && zombies == 0) break;
    usleep(100000);
  }
  EXPECT_EQ(ran, 100) << tavo.Stdout();
  EXPECT_EQ(zombies, 0);
  const std::string out = tavo.Stdout();
  int failed = 0;
  for (size_t at = out.find("exec failed\n"); at != std::string::npos;
       at = out.find("exec failed\n", at + 1))
    ++failed;
  EXPECT_EQ(failed, 100) << "one for each missing program";
  EXPECT_TRUE(tavo.Running());
}

}  // namespace
