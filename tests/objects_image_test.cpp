// Image objects: drawing at the scale and at other zooms, shared
// renderings, copies, element, PostScript and creation record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/MessageRecord.h"
#include "base/Palette.h"
#include "base/PaperGlobals.h"
#include "objects/DrawContext.h"
#include "objects/ImageCache.h"
#include "objects/ImageObj.h"
#include "tests/harness/Child.h"
#include "tests/harness/DrawTarget.h"
#include "tests/harness/Pixels.h"
#include "tests/harness/TestImages.h"
#include "tests/harness/TextFonts.h"

namespace {

// Yellow, green / blue, black: no colour of the selection handles.
const RgbPixels kQuad = {255, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};

class ImageObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(target.Open(640, 480));
    dir = MakeTempDir("imageobj");
    quad = dir + "/quad.ppm";
    WritePpm(quad, 2, 2, kQuad);
  }
  void TearDown() override { target.Close(); }
  // The quadrants of a picture drawn at (x, y) with size w x h, on both
  // targets, and white round it.
  void ExpectPicture(int x, int y, int w, int h) {
    target.Sync();
    int hw = w / 2, hh = h / 2;
    for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
      EXPECT_EQ(target.Count(d, x, y, hw, hh, RgbPixel(255, 255, 0)), hw * hh);
      EXPECT_EQ(target.Count(d, x + hw, y, hw, hh, RgbPixel(0, 255, 0)), hw * hh);
      EXPECT_EQ(target.Count(d, x, y + hh, hw, hh, RgbPixel(0, 0, 255)), hw * hh);
      EXPECT_EQ(target.Count(d, x + hw, y + hh, hw, hh, RgbPixel(0, 0, 0)), hw * hh);
      EXPECT_EQ(target.CountAll(d, target.white), target.width * target.height - w * h);
    }
  }
  DrawTarget target;
  std::string dir, quad;
};

TEST_F(ImageObjTest, DrawsAtItsScaleAfterAReload) {
  ImageObj image(quad.c_str(), 100, 50, -1, 200, 100, 1.0f);
  ASSERT_NE(image.ximage, nullptr);
  image.Draw(1.0f, 0, 0);
  ExpectPicture(100, 50, 200, 100);

  // What the zoom handler does at 150 %.
  target.Clear();
  image.scale = 1.5f;
  image.Reload(300, 150);
  EXPECT_EQ(image.width, 200);  // the box stays
  image.Draw(1.5f, 10, 20);
  ExpectPicture(160, 95, 300, 150);
}

// Template images and images in page files are not reloaded by the zoom
// handler: each zoom they are drawn at has a rendering of its own size.
TEST_F(ImageObjTest, OtherZoomsEachGetTheirOwnRendering) {
  ImageObj image(quad.c_str(), 100, 50, -1, 100, 60, 1.0f);
  image.Draw(2.0f, 0, 0);
  ASSERT_NE(image.zoomImage, nullptr);
  ExpectPicture(200, 100, 200, 120);
  XImage* twice = image.zoomImage;

  struct Case {
    float zoom;
    int dx, x, y, w, h;
  } cases[] = {
      {3.0f, 5, 305, 150, 300, 180},  // not the 200 x 120 picture, cut to it
      {0.5f, 0, 50, 25, 50, 30},      // the whole picture, not a corner of it
      {2.0f, 0, 200, 100, 200, 120},
  };
  for (const Case& c : cases) {
    target.Clear();
    image.Draw(c.zoom, c.dx, 0);
    ASSERT_NE(image.zoomImage, nullptr) << c.zoom;
    EXPECT_EQ(image.zoomImage->width, c.w) << c.zoom;
    EXPECT_EQ(image.zoomImage->height, c.h) << c.zoom;
    ExpectPicture(c.x, c.y, c.w, c.h);
  }
  // Back at 200 % the cache hands out the rendering it made first.
  EXPECT_EQ(image.zoomImage, twice);
}

// Corners in either order: the stored box keeps its signs, the picture is
// shown at the absolute size from the normalised corner, at every zoom.
TEST_F(ImageObjTest, ReversedCornersShowThePictureAtTheNormalisedCorner) {
  ImageObj image(quad.c_str(), 300, 150, -1, -200, -100, 1.0f);
  ASSERT_NE(image.ximage, nullptr);
  EXPECT_EQ(image.width, -200);
  EXPECT_EQ(image.height, -100);
  image.Draw(1.0f, 0, 0);
  ExpectPicture(100, 50, 200, 100);

  target.Clear();
  image.Draw(2.0f, 0, 0);  // a zoom it was not reloaded for
  ExpectPicture(200, 100, 400, 200);

  target.Clear();
  image.scale = 1.5f;  // what the zoom handler does
  image.Reload(-300, -150);
  image.Draw(1.5f, 10, 20);
  ExpectPicture(160, 95, 300, 150);

  target.Clear();
  ImageObj across(quad.c_str(), 300, 50, -1, -200, 100, 1.0f);
  across.Draw(1.0f, 0, 0);
  ExpectPicture(100, 50, 200, 100);
}

TEST_F(ImageObjTest, HandlesOnlyForASelectedObjectAtItsScale) {
  ImageObj image(quad.c_str(), 100, 50, -1, 40, 20, 1.0f);
  image.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.At(target.pixmap, 97, 47), target.white);
  image.selection = 1;
  image.Draw(1.0f, 0, 0);
  target.Sync();
  for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
    EXPECT_EQ(target.Count(d, 96, 46, 8, 4, PixelTable[1]), 32);
    EXPECT_EQ(target.At(d, 143, 73), PixelTable[1]);
  }
  // At another zoom no handles are drawn.
  target.Clear();
  image.Draw(2.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[1]), 0);
}

TEST_F(ImageObjTest, OwnSizeAndSharedRenderings) {
  ImageObj own(quad.c_str(), 0, 0, -1, 0, 0, 1.0f);
  EXPECT_EQ(own.width, 2);
  EXPECT_EQ(own.height, 2);
  ImageObj a(quad.c_str(), 10, 10, 3, 50, 40, 1.0f);
  ImageObj b(quad.c_str(), 70, 10, 4, 50, 40, 1.0f);
  EXPECT_EQ(a.ximage, b.ximage);

  a.position = 12;
  a.selection = 1;
  a.Hide();
  std::unique_ptr<ImageObj> copy(a.Clone());
  EXPECT_EQ(copy->ximage, a.ximage);
  EXPECT_EQ(copy->path, a.path);
  EXPECT_EQ(copy->number, 3);
  EXPECT_EQ(copy->position, 0);
  EXPECT_EQ(copy->selection, 0);
  EXPECT_EQ(copy->visible, 1);
  EXPECT_EQ(copy->zoomImage, nullptr);
  EXPECT_EQ(copy->GetType(), 11);
}

TEST_F(ImageObjTest, PixmapTargetAloneAndNoTarget) {
  SetDrawTarget(target.display, 0);  // the backing pixmap only
  ImageObj image(quad.c_str(), 20, 20, -1, 40, 40, 1.0f);
  ASSERT_NE(image.ximage, nullptr);
  image.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 20, 20, 20, 20, RgbPixel(255, 255, 0)), 400);
  EXPECT_EQ(target.CountAll(target.window, target.white), target.width * target.height);

  DrawPixmap = 0;
  ImageObj unloaded(quad.c_str(), 0, 0, -1, 30, 30, 1.0f);
  EXPECT_EQ(unloaded.ximage, nullptr);
}

TEST_F(ImageObjTest, CopyOfAPixmapRenderingDrawsFromIt) {
  ImageObj loader(quad.c_str(), 0, 0, -1, 1, 1, 1.0f);  // reads the file
  int w = 40, h = 20;
  Pixmap picture = ImageCache.GetPixmap(target.display, target.window, quad.c_str(), w, h);
  ASSERT_NE(picture, 0u);
  ImageObj image(quad.c_str(), picture, 30, 40, 40, 20, 8, 1.0f);
  std::unique_ptr<ImageObj> copy(image.Clone());
  EXPECT_EQ(copy->pixmap, picture);
  EXPECT_EQ(copy->ximage, nullptr);
  copy->Draw(1.0f, 0, 0);
  ExpectPicture(30, 40, 40, 20);
}

TEST_F(ImageObjTest, MissingFileDrawsNothingButIsStillAnObject) {
  ImageObj image((dir + "/gone.gif").c_str(), 10, 10, 5, 30, 30, 1.0f);
  EXPECT_EQ(image.ximage, nullptr);
  image.Draw(1.0f, 0, 0);
  image.Draw(2.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, target.white), target.width * target.height);
  EXPECT_EQ(WrittenText([&](FILE* f) { image.WritePostScript(f); }), "");
  EXPECT_EQ(WrittenText([&](FILE* f) { image.Write(f); }),
            "<IMAGE x=10 y=10 width=30 height=30 fname=gone.gif position=0></IMAGE>\n");
  EXPECT_EQ(image.Contains(5, 5), 1);
  std::unique_ptr<ImageObj> copy(image.Clone());
  EXPECT_EQ(copy->ximage, nullptr);
  EXPECT_EQ(copy->pixmap, 0u);
}

TEST_F(ImageObjTest, FarOffBoxesDrawOnlyWhatIsOnThePage) {
  ImageObj image(quad.c_str(), 0, 0, -1, 200, 100, 1.0f);
  // 16-bit X coordinates would wrap 65536 + 10 onto x 10.
  image.x = 65546;
  image.Draw(1.0f, 0, 0);
  image.x = -65526;
  image.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.CountAll(target.pixmap, target.white), target.width * target.height);
  // Partly off the page to the left: the visible part is in place.
  image.x = -100;
  image.Draw(1.0f, 0, 0);
  target.Sync();
  EXPECT_EQ(target.Count(target.pixmap, 0, 0, 100, 50, RgbPixel(0, 255, 0)), 5000);
}

// Renderings of more bytes than one request carries: Xlib sends them in
// parts, so no X error arrives and the picture shows in place.
TEST_F(ImageObjTest, RenderingsLargerThanARequestShowInPlace) {
  // 16000 x 600 at 4 bytes a pixel is far past the 16 MiB of a big request.
  int w = 16000, h = 600;
  ImageObj image(quad.c_str(), -7800, 0, -1, w, h, 1.0f);
  ASSERT_NE(image.ximage, nullptr);
  // Another file, rendered at first reading into a pixmap.
  const std::string again = dir + "/again.ppm";
  WritePpm(again, 2, 2, kQuad);
  UsePixmaps = 1;
  Pixmap picture = ImageCache.GetPixmap(target.display, target.window, again.c_str(), w, h);
  UsePixmaps = 0;
  ASSERT_NE(picture, 0u);
  CountXErrors();  // after the renderings, which set a handler of their own
  ImageObj copied(again.c_str(), picture, -7800, 0, w, h, 8, 1.0f);
  for (ImageObj* shown : {&image, &copied}) {
    target.Clear();
    shown->Draw(1.0f, 0, 0);
    target.Sync();
    EXPECT_EQ(XErrorCount(), 0);
    // The picture's middle, x 200, splits the target; its rows reach past it.
    for (Drawable d : {static_cast<Drawable>(target.window), static_cast<Drawable>(target.pixmap)}) {
      EXPECT_EQ(target.Count(d, 0, 0, 200, 300, RgbPixel(255, 255, 0)), 200 * 300);
      EXPECT_EQ(target.Count(d, 200, 0, 440, 300, RgbPixel(0, 255, 0)), 440 * 300);
      EXPECT_EQ(target.Count(d, 0, 300, 200, 180, RgbPixel(0, 0, 255)), 200 * 180);
      EXPECT_EQ(target.Count(d, 200, 300, 440, 180, RgbPixel(0, 0, 0)), 440 * 180);
    }
  }
}

TEST_F(ImageObjTest, ShapeIsTheOutlineOfTheScaledBox) {
  ImageObj image(quad.c_str(), 10, 10, -1, 20, 10, 1.0f);
  SetDrawColour(PixelTable[0]);
  SetLineAttr(1, 1, 0);
  image.DrawShape(5, 0, 2.0f);
  target.Sync();
  // (25, 20) to (65, 40): 2 x 41 + 2 x 19 pixels.
  EXPECT_EQ(target.CountAll(target.pixmap, PixelTable[0]), 2 * 41 + 2 * 19);
  EXPECT_EQ(target.At(target.pixmap, 25, 20), PixelTable[0]);
  EXPECT_EQ(target.At(target.pixmap, 65, 40), PixelTable[0]);
}

TEST_F(ImageObjTest, SwapStateExchangesThePosition) {
  ImageObj image(quad.c_str(), 10, 20, -1, 4, 4, 1.0f);
  StateRecord state;
  state.x = 30;
  state.y = 40;
  state.width = 99;
  std::unique_ptr<StateRecord> previous(image.SwapState(&state));
  EXPECT_EQ(previous->x, 10);
  EXPECT_EQ(previous->y, 20);
  EXPECT_EQ(previous->width, 0);
  EXPECT_EQ(image.x, 30);
  EXPECT_EQ(image.y, 40);
  EXPECT_EQ(image.width, 4);
}

TEST_F(ImageObjTest, WritesTheElementWithTheBaseName) {
  ImageObj image(quad.c_str(), 10, -20, -1, 30, -40, 1.0f);
  image.position = 7;
  const char* expected =
      "<IMAGE x=10 y=-20 width=30 height=-40 fname=quad.ppm position=7></IMAGE>\n";
  EXPECT_EQ(WrittenText([&](FILE* f) { image.Write(f); }), expected);
  EXPECT_EQ(WrittenText([&](FILE* f) { image.WriteTemplate(f); }), expected);
}

TEST_F(ImageObjTest, EncodesTheCreationRecord) {
  ImageObj image("pictures/slide.gif", 640, 256, 17, 320, 512, 1.0f);
  int length = 0;
  std::unique_ptr<MessageRecord> record(image.Encode(3, &length));
  EXPECT_EQ(length, 128);
  std::vector<unsigned char> expected =
      RecordWords(128, {{12, 3}, {20, 17}, {24, 11}, {32, 3}, {36, FloatToWord(0.5f)},
                        {40, FloatToWord(0.25f)}, {44, FloatToWord(0.75f)},
                        {48, FloatToWord(0.75f)}, {52, 2}, {124, 1}});
  const char name[] = "slide.gif";
  std::copy(name, name + sizeof name - 1, expected.begin() + 56);
  EXPECT_EQ(record->bytes, expected);

  // A name longer than the field is cut so that its NUL still fits.
  ImageObj longer((std::string(100, 'n') + ".gif").c_str(), 0, 0, 1, 1, 1, 1.0f);
  record.reset(longer.Encode(0, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&record->bytes[56])), std::string(63, 'n'));
  EXPECT_EQ(record->bytes[119], 0);
  EXPECT_EQ(record->bytes[124 + 3], 1);
}

std::string PostScriptOf(int x, int y, int w, int h, const std::string& rows) {
  std::string text = "/origstate save def\n20 dict begin\n/pix " + std::to_string(3 * w) +
                     " string def\n/grays " + std::to_string(w) +
                     " string def\n/npixls 0 def\n/rgbindx 0 def\n" + std::to_string(x) + " " +
                     std::to_string(842 - y - h) + " translate\n" + std::to_string(w) + " " +
                     std::to_string(h) + " scale\n";
  text +=
      "/colorimage where\n  { pop }\n  {\n    /colortogray {\n      /rgbdata exch store\n"
      "      rgbdata length 3 idiv\n      /npixls exch store\n      /rgbindx 0 store\n"
      "      0 1 npixls 1 sub {\n        grays exch\n        rgbdata rgbindx       get 20 mul\n"
      "        rgbdata rgbindx 1 add get 32 mul\n        rgbdata rgbindx 2 add get 12 mul\n"
      "        add add 64 idiv\n        put\n        /rgbindx rgbindx 3 add store\n"
      "      } for\n      grays 0 npixls getinterval\n    } bind def\n"
      "    /mergeprocs { \n      dup length\n      3 -1 roll\n      dup\n      length\n"
      "      dup\n      5 1 roll\n      3 -1 roll\n      add\n      array cvx\n      dup\n"
      "      3 -1 roll\n      0 exch\n      putinterval\n      dup\n      4 2 roll\n"
      "      putinterval\n    } bind def\n/colorimage {\n      pop pop\n"
      "      {colortogray} mergeprocs\n      image\n    } bind def\n  } ifelse\n";
  text += std::to_string(w) + " " + std::to_string(h) + " 8\n[" + std::to_string(w) + " 0 0 " +
          std::to_string(-h) + " 0 " + std::to_string(h) + "]\n";
  text += "{currentfile pix readhexstring pop}\nfalse 3 colorimage\n" + rows +
          "end origstate restore 1 1 scale\n";
  return text;
}

TEST_F(ImageObjTest, WritesPostScriptPixelsOfTheBox) {
  PaperHeight = 842;
  std::string pair = dir + "/pair.ppm";
  WritePpm(pair, 2, 1, {255, 0, 0, 0, 0, 255});
  ImageObj image(pair.c_str(), 10, 20, -1, 2, 1, 1.0f);
  EXPECT_EQ(WrittenText([&](FILE* f) { image.WritePostScript(f); }),
            PostScriptOf(10, 20, 2, 1, "ff00000000ff\n"));
  // A box of another size is sampled to it, one line per row.
  ImageObj wide(pair.c_str(), 0, 100, -1, 4, 2, 1.0f);
  EXPECT_EQ(WrittenText([&](FILE* f) { wide.WritePostScript(f); }),
            PostScriptOf(0, 100, 4, 2, "ff0000ff00000000ff0000ff\nff0000ff00000000ff0000ff\n"));
}

}  // namespace
