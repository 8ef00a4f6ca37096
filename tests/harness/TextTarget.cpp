/*
 * Prepares each text test with an open target, counted X errors and the built-in font map, and at
 * the end requires that no X error occurred.
 */
#include "tests/harness/TextTarget.h"

#include "text/FontCache.h"

void TextTargetTest::SetUp() {
  ASSERT_TRUE(target.Open());
  CountXErrors();
  // This comes after Open because loading the map empties the font cache.
  UseFontMap(nullptr);
}

void TextTargetTest::TearDown() {
  // Syncing first makes errors still pending reach the count.
  target.Sync();
  EXPECT_EQ(XErrorCount(), 0);
  target.Close();
}

XFontStruct* TextTargetTest::Times(float size) {
  return CachedFontInfo(LoadFont(target.display, "Times-Roman", size));
}

InkBox TextTargetTest::Ink(int x, int y, int w, int h) {
  // The sync lets all drawing finish before the pixels are read back.
  target.Sync();
  InkBox onWindow = InkIn(target.display, target.window, x, y, w, h, target.white);
  InkBox onPixmap = InkIn(target.display, target.pixmap, x, y, w, h, target.white);
  EXPECT_EQ(onWindow, onPixmap);
  return onPixmap;
}
