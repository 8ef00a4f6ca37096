// The XPM icon loader: colours, keys, partial loads and malformed icons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/XpmLoader.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"

namespace {

class XpmTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(target.Open(100, 100)); }
  void TearDown() override { target.Close(); }
  int Load(std::vector<const char*> lines) {
    lines.push_back(nullptr);
    pixmap = 0;
    return LoadXPM(target.display, target.window, lines.data(), &pixmap);
  }
  unsigned long At(int x, int y) {
    target.Sync();
    return target.At(pixmap, x, y);
  }
  DrawTarget target;
  Pixmap pixmap = 0;
};

const unsigned long kRed = RgbPixel(255, 0, 0);
const unsigned long kBlue = RgbPixel(0, 0, 255);

TEST_F(XpmTest, LoadsColoursByNameAndNumber) {
  ASSERT_EQ(Load({"2 1 2 1", "a c red", "b c #0000FF", "ab"}), 1);
  ASSERT_NE(pixmap, 0u);
  Window root;
  int x, y;
  unsigned w, h, border, depth;
  XGetGeometry(target.display, pixmap, &root, &x, &y, &w, &h, &border, &depth);
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 1u);
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(1, 0), kBlue);
}

TEST_F(XpmTest, ColourLineRules) {
  struct Case {
    const char* line;
    unsigned long pixel;
  } cases[] = {
      {"a c None", 0},            // the server does not parse it
      {"a m black c red", 0},     // the first "c" after the key is inside "black"
      {"a\tc blue", kBlue},       // any one separator after "c"
      {"a s red", 0},             // no "c" at all
      {"a c", 0},                 // "c" at the end of the line
      {"a c #ff0000 and far too much text after it to fit", 0},
  };
  for (const Case& c : cases) {
    // The row first draws the other colour, so that a pixel of 0 shows.
    ASSERT_EQ(Load({"2 1 2 1", "b c #00ff00", c.line, "ba"}), 1) << c.line;
    EXPECT_EQ(At(0, 0), RgbPixel(0, 255, 0)) << c.line;
    EXPECT_EQ(At(1, 0), c.pixel) << c.line;
  }
}

TEST_F(XpmTest, LaterColourLineWithTheSameKeyWins) {
  ASSERT_EQ(Load({"1 1 2 2", "aa c red", "aa c blue", "aa"}), 1);
  EXPECT_EQ(At(0, 0), kBlue);
}

TEST_F(XpmTest, UnknownKeyStopsAfterThePixelsBeforeIt) {
  ASSERT_EQ(Load({"3 2 2 1", "a c red", "b c blue", "ab", "azb"}), 0);
  ASSERT_NE(pixmap, 0u);
  // Row 0 is short: its third key is missing, so nothing after it is drawn.
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(1, 0), kBlue);
  EXPECT_EQ(Load({"2 2 2 1", "a c red", "b c blue", "ab", "bz"}), 0);
  EXPECT_EQ(At(0, 1), kBlue);
}

TEST_F(XpmTest, BadValuesLinesCreateNothing) {
  const std::vector<std::vector<const char*>> icons = {
      {"2 1 2 0", "a c red", "b c blue", "ab"},   // no characters per pixel
      {"2 1 0 1", "ab"},                          // no colours
      {"2 1", "a c red", "ab"},                   // values missing
      {"1 1 1 8", "abcdefgh c red", "abcdefgh"},  // key longer than 7
      {"0 1 1 1", "a c red", ""},                 // nothing to draw into
      {"40000 1 1 1", "a c red", "a"},            // beyond 16-bit counts
      {"1 1 3 1", "a c red"},                     // colour lines missing
  };
  for (const auto& icon : icons) {
    EXPECT_EQ(Load(icon), 0) << icon[0];
    EXPECT_EQ(pixmap, 0u) << icon[0];
  }
  EXPECT_EQ(LoadXPM(target.display, target.window, nullptr, &pixmap), 0);
  // Rows missing: the pixmap is made, the load fails at the first one.
  EXPECT_EQ(Load({"1 2 1 1", "a c red", "a"}), 0);
  EXPECT_NE(pixmap, 0u);
}

TEST(XpmTableTest, HashBucketsAndLookup) {
  ASSERT_EQ(XpmInitTable(), 1);
  EXPECT_EQ(XpmHash("ab"), (97 + 98) % 257);
  EXPECT_EQ(XpmHash(""), 0);
  // Characters above 127 count as negative bytes; the bucket stays in range.
  int high = XpmHash("\xff\xfe\xfd");
  EXPECT_GE(high, 0);
  EXPECT_LT(high, kXpmBuckets);
  XpmColor entry{};
  std::snprintf(entry.key, sizeof entry.key, "%s", "\xff\xfe\xfd");
  entry.pixel = 42;
  ASSERT_EQ(XpmInsert(&entry), 1);
  ASSERT_NE(XpmLookup("\xff\xfe\xfd"), nullptr);
  EXPECT_EQ(XpmLookup("\xff\xfe\xfd")->pixel, 42u);
  EXPECT_EQ(XpmLookup("ab"), nullptr);
  // A new table forgets the old entries.
  ASSERT_EQ(XpmInitTable(), 1);
  EXPECT_EQ(XpmLookup("\xff\xfe\xfd"), nullptr);
}

}  // namespace
