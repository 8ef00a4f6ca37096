// Images past what the receiver lets them take, in a live session: the
// picture is refused with one line on standard error like an unreadable
// file, the window goes on drawing, and after Quit nothing of ImageMagick's
// is left in the temporary directory.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "tests/harness/Child.h"
#include "tests/harness/LiveReceiver.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/PrivateTmp.h"
#include "tests/harness/Tavo.h"
#include "tests/harness/TestImages.h"

namespace {

// Before the X server starts: its sockets go to the private /tmp too.
const bool kPrivateTmp = EnterPrivateTmp();

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (!d) return {"(cannot be read)"};
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

size_t LinesWith(const std::string& text, const std::string& part) {
  size_t n = 0, start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    if (text.substr(start, end - start).find(part) != std::string::npos) ++n;
  return n;
}

class ImageLimits : public LiveReceiverTest {};

TEST_F(ImageLimits, APicturePastTheMemoryIsRefusedAndLeavesNoFile) {
  dir = MakeTavoDir("imagelimits");
  const std::string tmp = MakeTempDir("imagetmp");
  // 288 MB of pixels at 8 bytes each: past the memory for images, and
  // within the sizes a side and the megapixels that are refused anyway.
  WriteFile(dir + "/big.png", ZeroPng(6000, 6000, 6000, 16));
  RgbPixels green;
  for (int i = 0; i < 64 * 64; ++i) green.insert(green.end(), {0, 255, 0});
  ASSERT_TRUE(WriteImageAs(dir + "/ok.png", "PNG", 64, 64, green));
  ASSERT_NO_FATAL_FAILURE(
      Launch("224.17.1.1", 7960, {"TMPDIR=" + tmp, "MAGICK_TEMPORARY_PATH=" + tmp}));

  ASSERT_NO_FATAL_FAILURE(Send(ImageDataUnit(0, 1, "big.png", 100, 600, 300, 800)));
  ASSERT_NO_FATAL_FAILURE(Send(ImageDataUnit(0, 2, "ok.png", 500, 600, 564, 664)));
  ASSERT_NO_FATAL_FAILURE(Send(FilledRectDataUnit(0, 3, 4, 700, 600, 800, 700)));
  EXPECT_TRUE(WaitPixel(750, 650, blue, 20000)) << tavo.Stderr();
  EXPECT_TRUE(WaitPixel(530, 630, RgbPixel(0, 255, 0), 1000)) << "a later image is not shown";
  EXPECT_EQ(PixelAt(display, area, 200, 700), white) << "the refused picture is drawn";
  EXPECT_EQ(LinesWith(tavo.Stderr(), "big.png"), 1u) << tavo.Stderr();

  ASSERT_NO_FATAL_FAILURE(ClickQuit());
  EXPECT_EQ(tavo.Wait(10000), 0) << tavo.Stderr();
  EXPECT_EQ(Entries(tmp), std::vector<std::string>{});
}

}  // namespace
