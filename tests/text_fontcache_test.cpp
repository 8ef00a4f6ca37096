// The font cache: each name and size loaded once through the font map, the
// Times fallback, the names asked of the server, sizes or maps that the
// server cannot serve, and a full cache that keeps the server's font count
// flat without unloading a font that an object draws with.
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/HeldFont.h"
#include "tests/harness/ServerFonts.h"
#include "tests/harness/TextTarget.h"
#include "text/Char.h"
#include "text/FontCache.h"
#include "text/FontMap.h"
#include "text/TextBlock.h"
#include "text/TextItem.h"

namespace {

const char kTimesLine[] = "Times-Roman -adobe-times-medium-r-normal--0-0-0-0-p-0-iso8859-1\n";

class FontCacheTest : public TextTargetTest {
 protected:
  void SetUp() override {
    TextTargetTest::SetUp();
    display = target.display;
  }
  // The pixel size that the server gave a loaded font.
  unsigned long PixelSize(Font font) {
    FontInfo info(display, font);
    unsigned long value = 0;
    if (!info.get() || !XGetFontProperty(info.get(), XInternAtom(display, "PIXEL_SIZE", False), &value))
      return 0;
    return value;
  }
  // Asks for `count` names that the map lacks (each a Times font of one
  // size), so that each is a slot of its own that nothing holds.
  void FillCache(const char* prefix, int count) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < count; i++)
      if (!LoadFont(display, Name(prefix, i).c_str(), 12.0f)) ADD_FAILURE() << prefix << i;
    testing::internal::GetCapturedStderr();
  }
  static std::string Name(const char* prefix, int i) { return prefix + std::to_string(i); }
  int ServerFonts() { return ServerFontCount(display, target.window); }
  // Draws with the font through a graphics context of its own.
  void DrawWith(Font font) {
    GC gc = XCreateGC(display, target.window, 0, nullptr);
    XSetFont(display, gc, font);
    XDrawString(display, target.window, gc, 10, 20, "held", 4);
    XFreeGC(display, gc);
    target.Sync();
  }
  Display* display = nullptr;
};

TEST_F(FontCacheTest, EachNameAndSizeIsLoadedOnce) {
  Font twelve = LoadFont(display, "Times-Roman", 12.0f);
  ASSERT_NE(twelve, 0u);
  unsigned long before = XNextRequest(display);
  EXPECT_EQ(LoadFont(display, "Times-Roman", 12.0f), twelve);
  EXPECT_EQ(XNextRequest(display), before);  // a hit asks nothing of the server
  Font half = LoadFont(display, "Times-Roman", 12.5f);
  EXPECT_NE(half, twelve);
  EXPECT_EQ(LookupFontCache("Times-Roman", 12.0f), static_cast<long>(twelve));
  EXPECT_EQ(LookupFontCache("Times-Roman", 12.5f), static_cast<long>(half));
  EXPECT_EQ(LookupFontCache("Times-Roman", 13.0f), -2);  // the next free slot
  EXPECT_EQ(FontCache[0].name, "Times-Roman");
  EXPECT_EQ(FontCache[0].xlfd, "-adobe-times-medium-r-normal--*-120-72-72-*-*-iso8859-1");
  // At 72 dots per inch the font comes out at the size in pixels.
  EXPECT_EQ(PixelSize(twelve), 12u);
  EXPECT_EQ(PixelSize(LoadFont(display, "Helvetica-Bold", 20.0f)), 20u);
  EXPECT_EQ(PixelSize(LoadFont(display, "Symbol", 14.0f)), 14u);  // the formulas' glyphs
  EXPECT_EQ(PixelSize(LoadFont(display, "Courier-Oblique", 11.0f)), 11u);

  // Measuring a cached font needs no request either.
  before = XNextRequest(display);
  {
    FontInfo info(display, twelve);
    ASSERT_NE(info.get(), nullptr);
    EXPECT_EQ(info.get()->fid, twelve);
  }
  EXPECT_EQ(XNextRequest(display), before);
}

TEST_F(FontCacheTest, EmptyCacheAnswersSlotZero) {
  EXPECT_EQ(LookupFontCache("Times-Roman", 12.0f), 0);
}

TEST_F(FontCacheTest, AbsentNameWarnsOncePerSizeAndGetsTimes) {
  testing::internal::CaptureStderr();
  Font first = LoadFont(display, "NoSuchFont", 14.0f);
  Font again = LoadFont(display, "NoSuchFont", 14.0f);
  Font other = LoadFont(display, "NoSuchFont", 18.0f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Font NoSuchFont not found - choosing Times\n"
            "Font NoSuchFont not found - choosing Times\n");
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_EQ(FontCache[0].name, "NoSuchFont");  // kept under the requested name
  EXPECT_EQ(FontCache[0].xlfd, "-adobe-times-medium-r-normal--*-140-72-72-*-*-iso8859-1");
  EXPECT_EQ(PixelSize(other), 18u);
}

TEST_F(FontCacheTest, ScalableNamesCarryTheRoundedPointSize) {
  int times = FindFontMapEntry("Times-Roman");
  struct Case {
    float size;
    const char* name;
  } cases[] = {
      {12.0f, "-adobe-times-medium-r-normal--*-120-72-72-*-*-iso8859-1"},
      {9.96f, "-adobe-times-medium-r-normal--*-100-72-72-*-*-iso8859-1"},
      {12.25f, "-adobe-times-medium-r-normal--*-122-72-72-*-*-iso8859-1"},  // half to even
      {12.35f, "-adobe-times-medium-r-normal--*-124-72-72-*-*-iso8859-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchXFont(display, c.size, times), c.name) << c.size;
  // An entry with an empty slant keeps the field empty.
  EXPECT_EQ(MatchXFont(display, 12.0f, FindFontMapEntry("OpenLookCursor")),
            "-sun-open look cursor-----*-120-72-72-*-*-sunolcursor-1");
  EXPECT_NE(LoadFont(display, "OpenLookCursor", 12.0f), 0u);
  EXPECT_EQ(MatchXFont(display, 12.0f, -1), kDefaultFontName);
  EXPECT_EQ(MatchXFont(display, 12.0f, 100000), kDefaultFontName);
}

TEST_F(FontCacheTest, PatternWithoutFontsGivesTheDefaultName) {
  UseFontMap((std::string("Nowhere -nosuch-nofamily-medium-r-normal--0-0-0-0-p-0-iso8859-1\n") +
              kTimesLine)
                 .c_str());
  testing::internal::CaptureStderr();
  Font font = LoadFont(display, "Nowhere", 12.0f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Wrong Template!\n");
  EXPECT_NE(font, 0u);
  EXPECT_EQ(FontCache[0].xlfd, kDefaultFontName);
  EXPECT_EQ(PixelSize(font), 17u);
}

TEST_F(FontCacheTest, MapWithoutTimesStillGivesAFont) {
  UseFontMap("Mine -adobe-courier-medium-r-normal--0-0-0-0-m-0-iso8859-1\n");
  testing::internal::CaptureStderr();
  Font font = LoadFont(display, "Other", 12.0f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Font Other not found - choosing Times\n");
  EXPECT_NE(font, 0u);
  EXPECT_EQ(FontCache[0].xlfd, kDefaultFontName);
  EXPECT_EQ(PixelSize(LoadFont(display, "Mine", 14.0f)), 14u);
}

TEST_F(FontCacheTest, SizesTheServerCannotScaleStillGiveAFont) {
  // Too small to scale, negative, not a number, infinite, far too large: the
  // server would refuse these names, and the largest would end the program.
  const float sizes[] = {0.5f, 1.0f, -3.0f, 0.0f, std::nanf(""),
                         std::numeric_limits<float>::infinity(), 1e9f, -1e30f};
  for (float size : sizes) {
    Font font = LoadFont(display, "Times-Roman", size);
    EXPECT_NE(font, 0u) << size;
    FontInfo info(display, font);
    EXPECT_NE(info.get(), nullptr) << size;
  }
  target.Sync();
  EXPECT_EQ(XErrorCount(), 0);
  // Every size above the limit is one request at the limit.
  Font huge = LoadFont(display, "Times-Roman", 5000.0f);
  EXPECT_EQ(huge, LoadFont(display, "Times-Roman", 1e9f));
  EXPECT_EQ(LookupFontCache("Times-Roman", 1024.0f), static_cast<long>(huge));
  EXPECT_GT(PixelSize(huge), 1000u);
  // A NaN request is one slot, not a new one each time.
  EXPECT_EQ(LoadFont(display, "Times-Roman", std::nanf("")),
            LoadFont(display, "Times-Roman", std::nanf("")));
}

TEST_F(FontCacheTest, FullCacheServesEveryRequestAtItsSizeAndUnloadsWhatItDrops) {
  FillCache("Absent", kFontCacheSize);
  const int full = ServerFonts();
  ASSERT_GE(full, kFontCacheSize);
  EXPECT_EQ(LookupFontCache("Times-Roman", 13.0f), -kFontCacheSize);
  LoadFont(display, "Absent0", 12.0f);  // now the most recently asked for

  // One name and size asked for again and again is one font.
  Font thirteen = LoadFont(display, "Times-Roman", 13.0f);
  for (int i = 0; i < 50; i++) ASSERT_EQ(LoadFont(display, "Times-Roman", 13.0f), thirteen);
  EXPECT_EQ(ServerFonts(), full);
  EXPECT_EQ(PixelSize(thirteen), 13u);
  EXPECT_EQ(LookupFontCache("Times-Roman", 13.0f), static_cast<long>(thirteen));
  EXPECT_NE(CachedFontInfo(thirteen), nullptr);
  // The slot asked for least recently made room, not the one asked again.
  EXPECT_LT(LookupFontCache("Absent1", 12.0f), 0);
  EXPECT_GT(LookupFontCache("Absent0", 12.0f), 0);

  // Each further size is served at that size; the count stays.
  for (int size = 14; size < 64; size++) {
    Font font = LoadFont(display, "Helvetica", static_cast<float>(size));
    ASSERT_EQ(PixelSize(font), static_cast<unsigned long>(size));
  }
  EXPECT_EQ(ServerFonts(), full);
  EXPECT_EQ(LookupFontCache("Times-Roman", 99.0f), -kFontCacheSize);
}

TEST_F(FontCacheTest, HeldFontsStayLoadedWhileAFullCacheCycles) {
  std::vector<HeldFont> held;  // the oldest slots
  for (int i = 0; i < 10; i++) held.push_back(LoadFont(display, Name("Held", i).c_str(), 12.0f));
  FillCache("Absent", kFontCacheSize - 10);
  const int full = ServerFonts();
  FillCache("Miss", 1500);  // every unheld slot taken over, some twice
  EXPECT_EQ(ServerFonts(), full);
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(LookupFontCache(Name("Held", i).c_str(), 12.0f), static_cast<long>(held[i]));
    DrawWith(held[i]);  // an unloaded font would be an X error
  }

  // A copy holds the font as well; a font let go is unloaded in its turn.
  HeldFont copy = held[0];
  held.clear();
  FillCache("Again", kFontCacheSize);
  EXPECT_EQ(ServerFonts(), full);
  EXPECT_EQ(LookupFontCache("Held0", 12.0f), static_cast<long>(copy));
  DrawWith(copy);
  for (int i = 1; i < 10; i++) EXPECT_LT(LookupFontCache(Name("Held", i).c_str(), 12.0f), 0) << i;
}

TEST_F(FontCacheTest, EverySlotHeldServesTheNearestHeldFont) {
  std::vector<HeldFont> held;
  testing::internal::CaptureStderr();
  held.push_back(LoadFont(display, "Times-Roman", 20.0f));
  held.push_back(LoadFont(display, "Times-Roman", 30.0f));
  held.push_back(LoadFont(display, "Absent", 40.0f));
  while (held.size() < static_cast<size_t>(kFontCacheSize))
    held.push_back(LoadFont(display, Name("Absent", static_cast<int>(held.size())).c_str(), 12.0f));
  testing::internal::GetCapturedStderr();
  const int full = ServerFonts();

  EXPECT_EQ(LoadFont(display, "Times-Roman", 24.0f), held[0]);
  EXPECT_EQ(LoadFont(display, "Times-Roman", 26.0f), held[1]);
  EXPECT_EQ(LoadFont(display, "Times-Roman", 41.0f), held[1]);  // the same name first
  EXPECT_EQ(PixelSize(LoadFont(display, "Courier", 39.0f)), 40u);  // else the nearest size
  EXPECT_EQ(LookupFontCache("Times-Roman", 24.0f), -kFontCacheSize);  // not kept under 24
  EXPECT_EQ(ServerFonts(), full);

  // Once a font is let go, the size asked for is loaded in its place.
  held.pop_back();
  Font exact = LoadFont(display, "Times-Roman", 24.0f);
  EXPECT_EQ(PixelSize(exact), 24u);
  EXPECT_EQ(ServerFonts(), full);
}

TEST_F(FontCacheTest, LongSessionWithManyZoomValuesKeepsAFlatFontCount) {
  TextItem times(20, 40, 0, 0, 0, 0, "zoom", 4, 12.0f, "Times-Roman", -1, -1, 1.0f);
  TextItem helvetica(20, 80, 0, 0, 0, 0, "zoom", 4, 17.0f, "Helvetica", -1, -1, 1.0f);
  Char letter(20, 120, 0, 'z', 14.0f, 0, "Times-Roman", -1, 0, 1.0f);
  FillCache("Absent", kFontCacheSize);
  const int full = ServerFonts();
  float zoom = 1.0f;
  for (int step = 0; step < 400; step++) {
    // As the zoom field does: texts get fonts for the zoom; the other
    // objects ask for fonts as they draw at it.
    zoom = 0.5f + 0.0125f * static_cast<float>(step);
    for (TextItem* item : {&times, &helvetica}) {
      item->scale = zoom;
      item->ComputeMetrics();
      item->Draw(zoom, 0, 0);
    }
    helvetica.Draw(zoom * 0.75f, 0, 0);
    letter.scale = zoom;
    letter.ComputeMetrics();
    letter.Draw(zoom, 0, 0);
    if (step % 50 == 0) {
      ASSERT_EQ(ServerFonts(), full) << zoom;
    }
  }
  EXPECT_EQ(ServerFonts(), full);
  EXPECT_EQ(PixelSize(times.fontId), static_cast<unsigned long>(std::lrint(12.0f * zoom)));
  EXPECT_EQ(PixelSize(letter.xfont), static_cast<unsigned long>(std::lrint(14.0f * zoom)));
  times.Draw(zoom, 0, 0);  // with the font it holds: no X error
  target.Sync();
}

TEST_F(FontCacheTest, DefaultFontAndBlockWidth) {
  Font font = LoadDefaultFont(display);
  FontInfo info(display, font);
  ASSERT_NE(info.get(), nullptr);
  Font times = LoadFont(display, "Times-Roman", 20.0f);
  FontInfo measured(display, times);
  XFontStruct* f = measured.get();
  int ab = XTextWidth(f, "ab", 2), mm = XTextWidth(f, "mmm", 3);
  ASSERT_NE(ab, mm);
  EXPECT_EQ(TextBlockWidth(f, "ab\n\nmmm"), std::max(ab, mm));
  EXPECT_EQ(TextBlockWidth(f, "mmm\nab\n"), std::max(ab, mm));
  EXPECT_EQ(TextBlockWidth(f, "\n"), 0);
  // Every line counts, however many there are.
  std::string many;
  for (int i = 0; i < 1500; i++) many += "ab\n";
  EXPECT_EQ(TextBlockWidth(f, (many + "mmm").c_str()), mm);
  EXPECT_EQ(TextBlockWidth(f, ""), 0);
}

}  // namespace
