// The image cache: one decoding per file, one rendering per size, missing
// and hostile files remembered without harm, renderings for the visual.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "objects/DrawContext.h"
#include "objects/ImageCache.h"
#include "objects/ImageRender.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/TestImages.h"

#include <X11/Xutil.h>

namespace {

// Red, green / blue, white.
const RgbPixels kQuad = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.Open(400, 300));
    dir = MakeTempDir("imagecache");
  }
  void TearDown() override { target.Close(); }
  std::string Quad(const std::string& name) {
    std::string path = dir + "/" + name;
    WritePpm(path, 2, 2, kQuad);
    return path;
  }
  XImage* Get(const std::string& path, int w, int h) {
    return ImageCache.GetXImage(target.display, target.window, path.c_str(), w, h);
  }
  DrawTarget target;
  std::string dir;
};

unsigned long XPixel(XImage* image, int x, int y) { return XGetPixel(image, x, y); }

TEST_F(ImageCacheTest, SameSizeSharedAndFileReadOnce) {
  std::string path = Quad("q.ppm");
  XImage* first = Get(path, 20, 10);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 20);
  EXPECT_EQ(first->height, 10);
  // The picture is scaled by nearest pixel: each quadrant stays one colour.
  EXPECT_EQ(XPixel(first, 0, 0), RgbPixel(255, 0, 0));
  EXPECT_EQ(XPixel(first, 19, 0), RgbPixel(0, 255, 0));
  EXPECT_EQ(XPixel(first, 0, 9), RgbPixel(0, 0, 255));
  EXPECT_EQ(XPixel(first, 19, 9), RgbPixel(255, 255, 255));
  EXPECT_EQ(Get(path, 20, 10), first);

  // With the file gone, a new size still renders from the decoded image.
  ASSERT_EQ(unlink(path.c_str()), 0);
  XImage* other = Get(path, 8, 8);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(Get(path, 20, 10), first);  // an earlier size finds its version
  EXPECT_NE(ImageCache.FindImage(path.c_str()), nullptr);
}

TEST_F(ImageCacheTest, ZeroSizeGivesTheImagesOwnSize) {
  std::string path = Quad("own.ppm");
  int w = 0, h = 0;
  XImage* image = ImageCache.GetXImage(target.display, target.window, path.c_str(), w, h);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(image->width, 2);
  int w2 = 0, h2 = 0;  // the same again from the existing entry
  EXPECT_EQ(ImageCache.GetXImage(target.display, target.window, path.c_str(), w2, h2), image);
  EXPECT_EQ(w2, 2);
  // Exactly one side 0: no rendering, for a new entry and for an old one.
  EXPECT_EQ(Get(path, 0, 5), nullptr);
  EXPECT_EQ(Get(Quad("half.ppm"), 5, 0), nullptr);
  EXPECT_NE(Get(dir + "/half.ppm", 5, 5), nullptr);
}

TEST_F(ImageCacheTest, MissingFileIsRememberedAndNotReadAgain) {
  std::string path = dir + "/late.ppm";
  EXPECT_EQ(Get(path, 10, 10), nullptr);
  WritePpm(path, 2, 2, kQuad);
  EXPECT_EQ(Get(path, 10, 10), nullptr);
  EXPECT_EQ(Get(path, 0, 0), nullptr);
  EXPECT_EQ(ImageCache.FindImage(path.c_str()), nullptr);
}

TEST_F(ImageCacheTest, PathsAreComparedExactly) {
  std::string old_dir = get_current_dir_name();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  WritePpm("a.ppm", 2, 2, kQuad);
  XImage* plain = Get("a.ppm", 4, 4);
  XImage* dotted = Get("./a.ppm", 4, 4);
  ASSERT_EQ(chdir(old_dir.c_str()), 0);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(dotted, nullptr);
  EXPECT_NE(plain, dotted);
}

TEST_F(ImageCacheTest, PngAndGifAreRead) {
  for (const char* format : {"PNG", "GIF"}) {
    std::string path = dir + "/pic." + format;
    ASSERT_TRUE(WriteImageAs(path, format, 2, 2, kQuad)) << format;
    XImage* image = Get(path, 2, 2);
    ASSERT_NE(image, nullptr) << format;
    EXPECT_EQ(XPixel(image, 1, 0), RgbPixel(0, 255, 0)) << format;
    EXPECT_EQ(XPixel(image, 0, 1), RgbPixel(0, 0, 255)) << format;
  }
}

TEST_F(ImageCacheTest, PixmapTargetUsesTheDefaultVisual) {
  std::string path = Quad("pix.ppm");
  int w = 6, h = 6;
  XImage* image = ImageCache.GetXImage(target.display, target.pixmap, path.c_str(), w, h);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->depth, DefaultDepth(target.display, DefaultScreen(target.display)));
  // Drawn into the pixmap, it shows the same colours.
  XPutImage(target.display, target.pixmap, DrawPixmapGC, image, 0, 0, 10, 10, 6, 6);
  target.Sync();
  EXPECT_EQ(target.At(target.pixmap, 10, 10), RgbPixel(255, 0, 0));
  EXPECT_EQ(target.At(target.pixmap, 15, 15), RgbPixel(255, 255, 255));
}

TEST_F(ImageCacheTest, PixmapRenderingsOnlyForKnownEntries) {
  std::string path = Quad("asp.ppm");
  int w = 4, h = 4;
  // A new entry renders by the global mode, which asks for XImages.
  EXPECT_EQ(ImageCache.GetPixmap(target.display, target.window, path.c_str(), w, h), 0u);
  int w2 = 6, h2 = 6;
  Pixmap pixmap = ImageCache.GetPixmap(target.display, target.window, path.c_str(), w2, h2);
  ASSERT_NE(pixmap, 0u);
  target.Sync();
  EXPECT_EQ(target.At(pixmap, 0, 0), RgbPixel(255, 0, 0));
  EXPECT_EQ(target.At(pixmap, 5, 5), RgbPixel(255, 255, 255));
  EXPECT_EQ(ImageCache.GetPixmap(target.display, target.window, path.c_str(), w2, h2), pixmap);
}

TEST_F(ImageCacheTest, RenderingsAbsorbXErrorsFromThenOn) {
  ASSERT_NE(Get(Quad("err.ppm"), 3, 3), nullptr);
  XErrorHandler current = XSetErrorHandler(nullptr);
  XSetErrorHandler(current);
  EXPECT_EQ(current, &AbsorbXErrors);
  // A request on a drawable that does not exist is absorbed.
  XDrawPoint(target.display, static_cast<Drawable>(0x7ffffff), DrawPixmapGC, 0, 0);
  target.Sync();
}

// Files that are not images, or that no reading should touch, give no
// rendering and are remembered like missing files.
TEST_F(ImageCacheTest, HostileFilesAndNamesGiveNothing) {
  WriteFile(dir + "/empty.ppm", "");
  WriteFile(dir + "/corrupt.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\x55'));
  WriteFile(dir + "/short.ppm", "P6\n4 4\n255\n\x01\x02");
  WriteFile(dir + "/huge.ppm", "P6\n100000 100000\n255\n" + std::string(64, '\x10'));
  WriteFile(dir + "/script.mvg", "push graphic-context\nviewbox 0 0 10 10\nimage over 0,0 0,0 '" +
                                     dir + "/corrupt.png'\npop graphic-context\n");
  WriteFile(dir + "/refs.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  mkdir((dir + "/directory.ppm").c_str(), 0700);
  mkfifo((dir + "/fifo.ppm").c_str(), 0600);
  const std::string names[] = {
      dir + "/empty.ppm", dir + "/corrupt.png", dir + "/short.ppm", dir + "/huge.ppm",
      dir + "/script.mvg", dir + "/refs.svg", dir + "/directory.ppm", dir + "/fifo.ppm",
      // Forms that ImageMagick would take as a format, a command or a list.
      "xc:red", "|touch " + dir + "/ran", "@" + dir + "/list", "label:hello"};
  for (const std::string& name : names) {
    XImage* image = Get(name, 4, 4);
    // A truncated PPM may decode with its missing pixels filled in; whatever
    // it gives is a picture of the asked size.
    if (image) {
      EXPECT_EQ(name, dir + "/short.ppm");
      EXPECT_EQ(image->width, 4);
    }
  }
  EXPECT_NE(access((dir + "/ran").c_str(), F_OK), 0);
}

// Formats whose coder would run Ghostscript or another program are refused
// by the reader itself, by what the file is and not by its name, with one
// line that says so: the machine's ImageMagick policy (which refuses some of
// them here, with a line of its own) is never what stops them.
TEST_F(ImageCacheTest, FormatsThatRunAnotherProgramAreRefusedByTheReader) {
  struct Case {
    const char* name;
    std::string file;
    const char* format;
  };
  const Case cases[] = {
      {"ps-as.png", "%!PS\nnewpath 0 0 moveto 10 10 lineto stroke showpage\n", "PS"},
      {"eps-as.ppm", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n", "PS"},
      {"pdf-as.jpg", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n%%EOF\n",
       "PDF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name;
    WriteFile(path, c.file);
    testing::internal::CaptureStderr();
    XImage* image = Get(path, 4, 4);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("RefusedImageFormat `" + path + "': " + c.format +
                        " is a format this program does not read"),
              std::string::npos)
        << said;
  }
  // By name: the PostScript family and every decoder that calls a program
  // (the delegates of this machine's ImageMagick among them); plain
  // pictures are read.
  for (const char* refused : std::initializer_list<const char*>{"PS", "ps", "EPS", "EPSI", "PDF", "XPS", "AI", "PCL", "HTTP",
                              "DNG", "SVG", "MVG", "BLENDER", "CDR", nullptr})
    EXPECT_TRUE(RefusedImageFormat(refused)) << (refused ? refused : "null");
  for (const char* read : {"PNG", "JPEG", "GIF", "PPM", "BMP", "TIFF", "XPM"})
    EXPECT_FALSE(RefusedImageFormat(read)) << read;
}

// A picture past what images may take is refused like an unreadable file,
// with one line on standard error: pixels beyond the memory left to images
// (rather than a pixel cache file on disk), or a read that runs past its
// time. What is read afterwards is not affected.
TEST_F(ImageCacheTest, PicturesPastTheLimitsAreRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::string file;
    double seconds;
    std::string reason;  // said before the file's name
  };
  ASSERT_TRUE(WriteImageAs(dir + "/quad.png", "PNG", 2, 2, kQuad));
  const Case cases[] = {
      // 288 MB of pixels at 8 bytes each, from a file of 70 KB.
      {"6000 x 6000 grey pixels of 16 bits", ZeroPng(6000, 6000, 6000, 16), 2.0,
       "cache resources exhausted `"},
      {"a read given no time", ReadFile(dir + "/quad.png"), 0.0, "TimeLimitExceeded `"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = dir + "/limit" + std::to_string(n++) + ".png";
    WriteFile(path, c.file);
    ImageReadSeconds = c.seconds;
    testing::internal::CaptureStderr();
    XImage* image = Get(path, 4, 4);
    std::string said = testing::internal::GetCapturedStderr();
    ImageReadSeconds = 2.0;
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(ImageCache.FindImage(path.c_str()), nullptr);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(c.reason + path + "'"), std::string::npos) << said;
    XImage* later = Get(dir + "/quad.png", 2, 2);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(XPixel(later, 1, 0), RgbPixel(0, 255, 0));
  }
}

TEST_F(ImageCacheTest, SizesBeyondWhatXCanShowAreNotRendered) {
  std::string path = Quad("big.ppm");
  testing::internal::CaptureStdout();
  EXPECT_EQ(Get(path, 40000, 10), nullptr);
  EXPECT_EQ(Get(path, 8000, 8000), nullptr);
  EXPECT_EQ(Get(path, -20, 10), nullptr);
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Unable to create X image\nUnable to create X image\nUnable to create X image\n");
  // The failed version stays: asking again makes no new attempt.
  testing::internal::CaptureStdout();
  EXPECT_EQ(Get(path, 40000, 10), nullptr);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(ImageListTest, TypeAndOrderOfEntries) {
  ImageList list;
  EXPECT_EQ(list.GetType(), 40);
  ImageEntry a, b;
  char pa[] = "a", pb[] = "b";
  a.path = pa;
  b.path = pb;
  list.Append(&a);
  list.Append(&b);
  EXPECT_EQ(list.first, &a);
  EXPECT_EQ(list.last, &b);
  EXPECT_EQ(a.next, &b);
  EXPECT_EQ(b.prev, &a);
  EXPECT_EQ(list.FindImage("a"), nullptr);
}

}  // namespace
