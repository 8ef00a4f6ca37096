// The font cache: each name and size loaded once through the font map, the
// Times fallback, the names asked of the server, and sizes or maps that
// the server cannot serve.
#include <X11/Xatom.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/harness/TextTarget.h"
#include "text/FontCache.h"
#include "text/FontMap.h"
#include "text/TextBlock.h"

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

TEST_F(FontCacheTest, FullCacheStillServesEveryRequest) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < kFontCacheSize; i++)
    ASSERT_NE(LoadFont(display, ("Absent" + std::to_string(i)).c_str(), 12.0f), 0u) << i;
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(LookupFontCache("Times-Roman", 13.0f), -kFontCacheSize);
  Font font = LoadFont(display, "Times-Roman", 13.0f);
  EXPECT_NE(font, 0u);
  EXPECT_EQ(PixelSize(font), 13u);  // queried from the server: not in the cache
  EXPECT_EQ(LookupFontCache("Times-Roman", 13.0f), -kFontCacheSize);
  EXPECT_EQ(CachedFontInfo(font), nullptr);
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
