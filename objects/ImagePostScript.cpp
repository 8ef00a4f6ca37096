// The PostScript of an image object: a colour image of its box, with a
// stand-in for printers that lack the colorimage operator.
#include <cstdio>
#include <vector>

#include <magick/MagickCore.h>

#include "base/PaperGlobals.h"
#include "objects/ImageCache.h"
#include "objects/ImageObj.h"
#include "objects/ImageRender.h"

namespace {

// Emitted before every image: where the interpreter has colorimage, the lookup result is popped
// and nothing changes; elsewhere colorimage is defined to drop its last two operands (false and 3
// here), join colortogray onto the data procedure and call image. Each row read into pix then
// becomes one gray byte per pixel in grays. The weights 20, 32 and 12 sum to 64, so white 255,
// 255, 255 gives 64 * 255 / 64 = 255.
const char* const kColorImageFallback[] = {
    "/colorimage where\n",
    "  { pop }\n",
    "  {\n",
    "    /colortogray {\n",
    "      /rgbdata exch store\n",
    "      rgbdata length 3 idiv\n",
    "      /npixls exch store\n",
    "      /rgbindx 0 store\n",
    "      0 1 npixls 1 sub {\n",
    "        grays exch\n",
    "        rgbdata rgbindx       get 20 mul\n",
    "        rgbdata rgbindx 1 add get 32 mul\n",
    "        rgbdata rgbindx 2 add get 12 mul\n",
    "        add add 64 idiv\n",
    "        put\n",
    "        /rgbindx rgbindx 3 add store\n",
    "      } for\n",
    "      grays 0 npixls getinterval\n",
    "    } bind def\n",
    "    /mergeprocs { \n",
    "      dup length\n",
    "      3 -1 roll\n",
    "      dup\n",
    "      length\n",
    "      dup\n",
    "      5 1 roll\n",
    "      3 -1 roll\n",
    "      add\n",
    "      array cvx\n",
    "      dup\n",
    "      3 -1 roll\n",
    "      0 exch\n",
    "      putinterval\n",
    "      dup\n",
    "      4 2 roll\n",
    "      putinterval\n",
    "    } bind def\n",
    "/colorimage {\n",
    "      pop pop\n",
    "      {colortogray} mergeprocs\n",
    "      image\n",
    "    } bind def\n",
    "  } ifelse\n",
};

// The box's pixels as RGB triples, row by row from the top; empty when the
// image cannot be sampled to that size.
std::vector<unsigned char> BoxPixels(Image* image, int width, int height) {
  std::vector<unsigned char> rgb;
  // A box whose width or height is zero or negative (corners given in reverse) yields no pixels,
  // and so no PostScript.
  if (!RenderableSize(width, height)) return rgb;
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* sampled = nullptr;
  if (image->columns != static_cast<size_t>(width) || image->rows != static_cast<size_t>(height))
    sampled = SampleImage(image, static_cast<size_t>(width), static_cast<size_t>(height), exception);
  Image* source = sampled ? sampled : image;
  // A failed sample leaves source as the picture at its own size, which fails this test, so the
  // result stays empty.
  if (source->columns == static_cast<size_t>(width) && source->rows == static_cast<size_t>(height)) {
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    if (!ExportImagePixels(source, 0, 0, source->columns, source->rows, "RGB", CharPixel,
                           rgb.data(), exception))
      rgb.clear();
  }
  // Only the sampled copy is destroyed: the picture itself stays in the image cache.
  if (sampled) DestroyImage(sampled);
  DestroyExceptionInfo(exception);
  return rgb;
}

// Each row of width pixels becomes 6 * width lowercase hex digits and a newline; a pixel 255, 0,
// 128 is written ff0080. rgb holds whole rows only, since BoxPixels sizes it width * height * 3.
void WriteHexRows(FILE* out, const std::vector<unsigned char>& rgb, int width) {
  static const char kHex[] = "0123456789abcdef";
  std::vector<char> line(static_cast<size_t>(width) * 6 + 1);
  size_t row_bytes = static_cast<size_t>(width) * 3;
  for (size_t start = 0; start < rgb.size(); start += row_bytes) {
    for (size_t i = 0; i < row_bytes; i++) {
      line[2 * i] = kHex[rgb[start + i] >> 4];
      line[2 * i + 1] = kHex[rgb[start + i] & 15];
    }
    line[row_bytes * 2] = '\n';
    std::fwrite(line.data(), 1, line.size(), out);
  }
}

}  // namespace

// Requires both a rendering and the decoded picture in the cache; the pixels come from the decoded
// picture sampled to the box's width x height, not from the XImage.
void ImageObj::WritePostScript(FILE* out) {
  if (!ximage) return;
  Image* image = ImageCache.FindImage(path.c_str());
  if (!image) return;
  // Sampled before anything is written, so that a box that cannot be
  // sampled leaves no half-written image behind.
  std::vector<unsigned char> rgb = BoxPixels(image, width, height);
  if (rgb.empty()) return;
  long long h = height;
  std::fputs("/origstate save def\n20 dict begin\n", out);
  std::fprintf(out, "/pix %lld string def\n", 3LL * width);
  std::fprintf(out, "/grays %d string def\n", width);
  std::fputs("/npixls 0 def\n/rgbindx 0 def\n", out);
  // PostScript's origin is the paper's bottom-left, so the box's lower-left corner is at
  // PaperHeight - y - height: with PaperHeight 792, y 100 and height 50 it is 642.
  std::fprintf(out, "%d %lld translate\n", x, static_cast<long long>(PaperHeight) - y - h);
  std::fprintf(out, "%d %d scale\n", width, height);
  for (const char* line : kColorImageFallback) std::fputs(line, out);
  std::fprintf(out, "%d %d 8\n", width, height);
  // The matrix maps image row 0 to the top of the unit square, matching rows written top first.
  std::fprintf(out, "[%d 0 0 %lld 0 %d]\n", width, -h, height);
  // Each readhexstring fills pix with 3 * width bytes, exactly one row of the hex that follows.
  std::fputs("{currentfile pix readhexstring pop}\nfalse 3 colorimage\n", out);
  WriteHexRows(out, rgb, width);
  std::fputs("end origstate restore 1 1 scale\n", out);
}
