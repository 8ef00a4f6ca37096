// What a zoomed page shows in the real program: texts, characters, template
// images and reversed image corners at 50 %, 100 %, 200 % and 300 % stand
// where 100 % puts them, times the zoom; and a formula keeps the colour it
// was given. Read back from the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "tests/harness/Child.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TextFonts.h"
#include "tests/harness/XServer.h"
#include "tools/wbsend/DataUnit.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

const char* kGroup = "224.7.7.12";
constexpr int kPort = 7740;

// A text of three runs (red with a line feed inside it, magenta after a gap
// on the same line, cyan two lines down and shifted), a dark red character,
// and a template whose image has four quadrants (yellow, green, blue, black).
const char kDocument[] =
    "<DOC>\n<TEMPLATE name=\"t\">\n"
    "<IMAGE x=250 y=150 width=60 height=40 fname=quad.ppm position=1></IMAGE>\n"
    "</TEMPLATE>\n"
    "<PAGE backg=7 name=\"One\" template=\"Template00\">\n<LAYER orient=bottomleft>\n"
    "<TEXT x=20 y=40 width=0 height=0 position=1>\n"
    "<TEXTITEM x=20 y=40 offx=0 offy=0 line=0 font=Times-Roman size=16.000000 ccolor=1>\n"
    "Ab\nCd\n</TEXTITEM>\n"
    "<TEXTITEM x=20 y=40 offx=6 offy=0 line=0 font=Times-Roman size=16.000000 ccolor=5>\n"
    "Ef\n</TEXTITEM>\n"
    "<TEXTITEM x=20 y=40 offx=4 offy=3 line=2 font=Times-Roman size=16.000000 ccolor=6>\n"
    "Gh\n</TEXTITEM>\n</TEXT>\n"
    "<CHAR x=200 y=60 size=20.000000 fcolor=9 font=Times-Roman char=W position=2></CHAR>\n"
    "</LAYER>\n</PAGE>\n</DOC>\n";

class ZoomedPage : public LiveReceiverTest {
 protected:
  void SetUp() override {
    dir = MakeTavoDir("zoom");
    WritePpm(dir + "/quad.ppm", 2, 2, {255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
    RgbPixels brown;
    for (int i = 0; i < 4; i++) brown.insert(brown.end(), {0x80, 0x40, 0x00});
    WritePpm(dir + "/brown.ppm", 2, 2, brown);
    WriteFile(dir + "/zoom.wb", kDocument);
    Launch(kGroup, kPort);
  }
  void SendImage(int n, int x1, int y1, int x2, int y2, const char* name) {
    DataUnit unit(128);
    unit.Header(3, n, 11, 0).Float(36, Fx(x1)).Float(40, Fy(y1)).Float(44, Fx(x2));
    Send(unit.Float(48, Fy(y2)).Word(52, 2).String(56, 64, name).Word(124, 1));
  }
  std::vector<InkBox> Inks(const std::vector<unsigned long>& pixels) {
    XSync(display, False);
    return InkOfColours(display, area, 0, 0, 1280, 1024, pixels);
  }
};

TEST_F(ZoomedPage, EverythingStandsWhereFullSizePutsItTimesTheZoom) {
  DataUnit load(56);
  Send(load.Header(1, 0, 0, 0).String(24, 32, "zoom.wb"));
  const unsigned long quadYellow = RgbPixel(255, 255, 0);
  ASSERT_TRUE(WaitPixel(255, 155, quadYellow)) << tavo.Stderr();

  // Reversed corners: shown from the normalised corner (270, 250).
  const unsigned long brown = RgbPixel(0x80, 0x40, 0x00);
  SendImage(40, 330, 300, 270, 250, "brown.ppm");
  ASSERT_TRUE(WaitPixel(275, 255, brown));

  // A text run of the presenter's, its two lines given by one tail.
  DataUnit run(140);
  run.Header(3, 50, 13, 0).Float(36, Fx(40)).Float(40, Fy(200)).Word(52, 50).Word(60, 10);
  Send(run.String(64, 64, "Helvetica").Float(132, 18.0f));
  const std::string tail = "Live\nrun";
  DataUnit tailUnit(48 + tail.size() + 1);
  Send(tailUnit.Header(13, 50, 14, 0).Word(40, 50).Word(44, 0).String(48, tail.size() + 1, tail));
  const unsigned long darkGreen = RgbPixel(0x00, 0x64, 0x00);
  for (int waited = 0; waited < 5000; waited += 20) {
    XSync(display, False);
    if (CountPixels(display, area, 30, 150, 200, 120, darkGreen) > 20) break;
    usleep(20000);
  }

  const std::vector<unsigned long> pixels = {
      RgbPixel(255, 0, 0),      RgbPixel(255, 0, 255), RgbPixel(0, 255, 255),
      RgbPixel(0x8b, 0x23, 0x23), quadYellow,          brown,
      darkGreen};
  const char* what[] = {"red run", "magenta run", "cyan run", "character",
                        "template image", "reversed image", "received run"};

  // Full size after a zoom, so that every text is laid out as the zoom
  // handler lays it out.
  ASSERT_TRUE(TypeZoom("200", 505, 305, quadYellow));
  ASSERT_TRUE(TypeZoom("100", 255, 155, quadYellow));
  const std::vector<InkBox> full = Inks(pixels);
  for (size_t i = 0; i < full.size(); i++) ASSERT_FALSE(full[i].Empty()) << what[i];

  // 300 % after 200 % and 50 % after 300 %: each zoom has a picture of its
  // own size, not the one made for the zoom before.
  struct Step {
    const char* typed;
    float zoom;
  } steps[] = {{"200", 2.0f}, {"300", 3.0f}, {"50", 0.5f}, {"100", 1.0f}};
  for (const Step& step : steps) {
    const int qx = static_cast<int>(250 * step.zoom) + 2, qy = static_cast<int>(150 * step.zoom) + 2;
    ASSERT_TRUE(TypeZoom(step.typed, qx, qy, quadYellow)) << step.typed;
    const std::vector<InkBox> seen = Inks(pixels);
    for (size_t i = 0; i < seen.size(); i++) {
      const InkBox want = ScaledBox(full[i], step.zoom);
      // Pictures are exact but for the rounding. Lines and runs start within
      // a pixel or two of their scaled places; where their ink ends depends
      // on the scaled font's own glyph widths as well.
      const bool picture = i == 4 || i == 5;
      EXPECT_TRUE(NearBox(seen[i], want, picture ? 1 : 3, picture ? 1 : 3 + 3 * step.zoom))
          << step.typed << "%, " << what[i] << ": " << Describe(seen[i]) << " for "
          << Describe(want);
    }
  }
}

TEST_F(ZoomedPage, FormulaKeepsTheColourItWasGiven) {
  DataUnit formula(4124);
  formula.Header(3, 9, 98, 0).Float(36, Fx(200)).Float(40, Fy(300));
  formula.String(44, 4000, "\\frac{a}{b}").Word(4044, 10);
  Send(formula.String(4048, 64, "Times-Roman").Float(4116, 30.0f));
  const unsigned long darkGreen = RgbPixel(0x00, 0x64, 0x00), blue = RgbPixel(0, 0, 0xd4);
  auto count = [&](unsigned long pixel) {
    XSync(display, False);
    return CountPixels(display, area, 150, 150, 500, 400, pixel);
  };
  for (int waited = 0; waited < 5000 && count(darkGreen) < 20; waited += 20) usleep(20000);
  ASSERT_GT(count(darkGreen), 20) << tavo.Stderr();

  DataUnit colour(40);
  Send(colour.Header(13, 9, 11, 0).Word(36, 4));
  for (int waited = 0; waited < 5000 && count(blue) < 20; waited += 20) usleep(20000);
  EXPECT_GT(count(blue), 20);
  // A later size and a later font typeset it again, still blue.
  const int before = count(blue);
  DataUnit size(40);
  Send(size.Header(13, 9, 8, 0).Float(36, 60.0f));
  for (int waited = 0; waited < 5000 && count(blue) <= before; waited += 20) usleep(20000);
  EXPECT_GT(count(blue), before);
  EXPECT_EQ(count(darkGreen), 0);
  const int larger = count(blue);
  DataUnit font(100);
  Send(font.Header(13, 9, 9, 0).String(36, 64, "Helvetica"));
  for (int waited = 0; waited < 5000 && count(blue) == larger; waited += 20) usleep(20000);
  EXPECT_NE(count(blue), larger);
  EXPECT_EQ(count(darkGreen), 0);
}

}  // namespace
