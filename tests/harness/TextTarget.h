// The fixture of the text tests: a drawing target, the built-in font map,
// X errors counted (none may occur), and the ink that drawing leaves.
#pragma once
#include <gtest/gtest.h>

#include "tests/harness/DrawTarget.h"
#include "tests/harness/TextFonts.h"

class TextTargetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The information of 'Times-Roman' at the size, loaded through the cache.
  XFontStruct* Times(float size);
  // The ink of an area (of everything), the same on the window and on the
  // pixmap.
  InkBox Ink(int x, int y, int w, int h);
  InkBox Ink() { return Ink(0, 0, target.width, target.height); }

  DrawTarget target;
};
