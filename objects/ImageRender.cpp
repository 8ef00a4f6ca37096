// Scaling a decoded image into an XImage or Pixmap for a drawable's visual.
#include "objects/ImageRender.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <magick/MagickCore.h>

#include "base/Palette.h"
#include "objects/DrawContext.h"

// Returning 0 discards the error instead of Xlib's default handling; MakeXImage installs it before
// asking for a drawable's attributes.
int AbsorbXErrors(Display*, XErrorEvent*) { return 0; }

// Both sides positive and within kMaxRenderSide, and the pixel count within kMaxRenderPixels; the
// product is taken in long long.
bool RenderableSize(long long width, long long height) {
  return width > 0 && height > 0 && width <= kMaxRenderSide && height <= kMaxRenderSide &&
         width * height <= kMaxRenderPixels;
}

namespace {

struct TargetVisual {
  Visual* visual;
  int depth;
  Colormap colormap;
};

// The window's visual, or the default one for a pixmap (whose window
// attributes request fails: that error is absorbed).
TargetVisual VisualOf(Display* display, Drawable drawable) {
  // Starts from the screen's defaults, with DrawColormap preferred to the default colormap when it
  // is set.
  int screen = DefaultScreen(display);
  TargetVisual target{DefaultVisual(display, screen), DefaultDepth(display, screen),
                      DrawColormap ? DrawColormap : DefaultColormap(display, screen)};
  char spec[32] = "default";
  XWindowAttributes attributes;
  // For a pixmap this request fails, the defaults stay and the message below names the visual as
  // default.
  if (XGetWindowAttributes(display, drawable, &attributes)) {
    target.visual = attributes.visual;
    target.depth = attributes.depth;
    if (attributes.colormap) target.colormap = attributes.colormap;
    std::snprintf(spec, sizeof spec, "0x%lx", XVisualIDFromVisual(attributes.visual));
  }
  XVisualInfo wanted;
  wanted.visualid = XVisualIDFromVisual(target.visual);
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
  // A visual ID the server does not list ends the program with status 1.
  if (!found) {
    std::fprintf(stderr, "tavo: Unable to get visual `%s'.\n", spec);
    std::exit(1);
  }
  XFree(found);
  return target;
}

// Counts the trailing zero bits: 0xff00 gives 8, and a zero mask gives 0.
int LowBit(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return shift;
}

// The colour ramps of a TrueColor or DirectColor visual.
void DecomposedMap(const Visual* visual, XStandardColormap* map) {
  // For a red_mask of 0xff0000, r is 16, red_max 255 and red_mult 65536, so a ramp value is moved
  // into the mask's place by multiplication.
  int r = LowBit(visual->red_mask), g = LowBit(visual->green_mask), b = LowBit(visual->blue_mask);
  map->red_max = visual->red_mask >> r;
  map->green_max = visual->green_mask >> g;
  map->blue_max = visual->blue_mask >> b;
  map->red_mult = 1UL << r;
  map->green_mult = 1UL << g;
  map->blue_mult = 1UL << b;
  map->base_pixel = 0;
}

// Scales 0..255 to 0..max with rounding: 128 with max 31 gives (3968 + 127) / 255 = 16.
inline unsigned long Ramp(unsigned char value, unsigned long max) {
  return (value * max + 127) / 255;
}

// Pixel values of 8-bit colours: from the ramps of a decomposed visual, or
// by closest-colour allocation of each distinct colour (at most the
// quantised image's colours).
class PixelMapper {
 public:
  PixelMapper(Display* display, Colormap colormap, const XStandardColormap& map, bool decomposed)
      : display_(display), colormap_(colormap), map_(map), decomposed_(decomposed) {}

  // Decomposed visuals add each channel's ramp times its multiplier; other visuals allocate each
  // distinct colour once per mapper, and one mapper serves one rendering.
  unsigned long operator()(unsigned char r, unsigned char g, unsigned char b) {
    if (decomposed_)
      return map_.base_pixel + Ramp(r, map_.red_max) * map_.red_mult +
             Ramp(g, map_.green_max) * map_.green_mult + Ramp(b, map_.blue_max) * map_.blue_mult;
    unsigned long key = (static_cast<unsigned long>(r) << 16) | (g << 8) | b;
    auto found = allocated_.find(key);
    if (found != allocated_.end()) return found->second;
    XColor colour{};
    // Multiplying by 257 stretches 8-bit 255 to X's 16-bit 65535.
    colour.red = static_cast<unsigned short>(r * 257);
    colour.green = static_cast<unsigned short>(g * 257);
    colour.blue = static_cast<unsigned short>(b * 257);
    return allocated_.emplace(key, BestPixel(display_, colormap_, &colour)).first->second;
  }

 private:
  Display* display_;
  Colormap colormap_;
  XStandardColormap map_;
  bool decomposed_;
  std::unordered_map<unsigned long, unsigned long> allocated_;
};

// Nearest-pixel sampling (the centre of each new pixel picks its source
// pixel), reading one source row at a time so that a large rendering
// needs no scaled copy of the picture.
class RowSampler {
 public:
  // Each output column x samples source column (x + 0.5) * columns / width, clamped to the last
  // column: 10 source columns at width 4 pick 1, 3, 6 and 8.
  RowSampler(Image* image, int width, int height)
      : image_(image), height_(height), row_(image->columns * 3), columns_(width) {
    for (int x = 0; x < width; x++)
      columns_[x] = std::min(image->columns - 1,
                             static_cast<size_t>((x + 0.5) * image->columns / width));
    exception_ = AcquireExceptionInfo();
  }
  ~RowSampler() { DestroyExceptionInfo(exception_); }

  // The source row of output row y, or null when it cannot be read.
  const unsigned char* Row(int y) {
    // Rows follow the same rule; consecutive output rows that pick the same source row reuse the
    // exported row, and cached_ starts at the largest size_t so the first call always exports.
    size_t source = std::min(image_->rows - 1, static_cast<size_t>((y + 0.5) * image_->rows / height_));
    if (source != cached_) {
      if (!ExportImagePixels(image_, 0, static_cast<ssize_t>(source), image_->columns, 1, "RGB",
                             CharPixel, row_.data(), exception_))
        return nullptr;
      cached_ = source;
    }
    return row_.data();
  }
  size_t Column(int x) const { return columns_[x]; }

 private:
  Image* image_;
  int height_;
  std::vector<unsigned char> row_;
  std::vector<size_t> columns_;
  size_t cached_ = static_cast<size_t>(-1);
  ExceptionInfo* exception_;
};

XImage* BuildXImage(Display* display, const TargetVisual& target, Image* image, int width,
                    int height, PixelMapper& pixel) {
  // An empty picture is refused before columns - 1 or rows - 1 in the sampler would wrap.
  if (image->columns == 0 || image->rows == 0) return nullptr;
  XImage* ximage = XCreateImage(display, target.visual, static_cast<unsigned>(target.depth),
                                ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), BitmapPad(display), 0);
  if (!ximage) return nullptr;
  size_t row = static_cast<size_t>(ximage->bytes_per_line);
  // One allocation of bytes_per_line per row; from here the XImage owns it, so each failure path
  // releases both with XDestroyImage.
  ximage->data = static_cast<char*>(std::malloc(row * static_cast<size_t>(height)));
  if (!ximage->data) {
    XDestroyImage(ximage);
    return nullptr;
  }
  // 32-bit pixels are written directly in the image's byte order: 0x00112233 becomes 33 22 11 00
  // for LSBFirst; other depths go through XPutPixel.
  bool fast = ximage->bits_per_pixel == 32;
  bool lsb = ximage->byte_order == LSBFirst;
  RowSampler sampler(image, width, height);
  for (int y = 0; y < height; y++) {
    const unsigned char* source = sampler.Row(y);
    // A row that cannot be exported discards the whole rendering.
    if (!source) {
      XDestroyImage(ximage);
      return nullptr;
    }
    unsigned char* out = reinterpret_cast<unsigned char*>(ximage->data) + row * static_cast<size_t>(y);
    for (int x = 0; x < width; x++) {
      const unsigned char* rgb = source + 3 * sampler.Column(x);
      unsigned long p = pixel(rgb[0], rgb[1], rgb[2]);
      if (!fast) {
        XPutPixel(ximage, x, y, p);
        continue;
      }
      unsigned char* o = out + 4 * x;
      for (int k = 0; k < 4; k++) o[lsb ? k : 3 - k] = static_cast<unsigned char>(p >> (8 * k));
    }
  }
  return ximage;
}

// A copy of the picture reduced to the colours a colormap can offer.
Image* QuantizedCopy(Image* image, int colours) {
  // The cached picture is cloned so quantising never changes it; dithering is turned off.
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* copy = CloneImage(image, 0, 0, MagickTrue, exception);
  DestroyExceptionInfo(exception);
  if (!copy) return nullptr;
  QuantizeInfo* info = AcquireQuantizeInfo(nullptr);
  info->number_colors = static_cast<size_t>(colours);
  info->dither = MagickFalse;
  QuantizeImage(info, copy);
  DestroyQuantizeInfo(info);
  return copy;
}

}  // namespace

XImage* MakeXImage(Display* display, Drawable drawable, Image* image, int width, int height) {
  if (!display || !image) return nullptr;
  // Before the window-attributes request, which fails for a pixmap.
  XSetErrorHandler(AbsorbXErrors);
  TargetVisual target = VisualOf(display, drawable);

  XStandardColormap* map = XAllocStandardColormap();
  if (!map) {
    std::printf("could not allocat std colormap\n");
    return nullptr;
  }
  // TrueColor and DirectColor get pixel values from the mask ramps; other classes need colormap
  // allocation and so a quantised picture.
  int kind = target.visual->c_class;
  bool decomposed = kind == TrueColor || kind == DirectColor;
  if (decomposed) DecomposedMap(target.visual, map);
  map->colormap = target.colormap;

  XImage* ximage = nullptr;
  if (RenderableSize(width, height)) {
    // The colour count is the visual's map_entries bounded to 2..256: a 16-entry visual quantises
    // to 16 colours.
    int colours = std::max(2, std::min(target.visual->map_entries, 256));
    Image* source = decomposed ? image : QuantizedCopy(image, colours);
    if (source) {
      PixelMapper pixel(display, target.colormap, *map, decomposed);
      ximage = BuildXImage(display, target, source, width, height, pixel);
      // Only the quantised copy is destroyed; the caller's picture is left as it was.
      if (source != image) DestroyImage(source);
    }
  }
  // The same line is printed for an unrenderable size as for a failed build.
  if (!ximage) std::printf("Unable to create X image\n");
  XFree(map);
  return ximage;
}

// Builds the XImage, copies it into a new pixmap of width x height through a temporary GC, then
// destroys the XImage; 0 when no rendering could be made.
Pixmap MakePixmap(Display* display, Drawable drawable, Image* image, int width, int height) {
  XImage* ximage = MakeXImage(display, drawable, image, width, height);
  if (!ximage) return 0;
  int screen = DefaultScreen(display);
  Pixmap pixmap = XCreatePixmap(display, drawable, static_cast<unsigned>(width),
                                static_cast<unsigned>(height),
                                static_cast<unsigned>(DefaultDepth(display, screen)));
  XGCValues values;
  values.function = GXcopy;
  GC gc = XCreateGC(display, pixmap, GCFunction, &values);
  XPutImage(display, pixmap, gc, ximage, 0, 0, 0, 0, static_cast<unsigned>(width),
            static_cast<unsigned>(height));
  XFreeGC(display, gc);
  XDestroyImage(ximage);
  return pixmap;
}

// The rendering at the picture's own columns x rows.
XImage* MakeNaturalXImage(Display* display, Drawable drawable, Image* image) {
  if (!image) return nullptr;
  // A side beyond the int range is refused by MakeXImage's size test.
  int columns = image->columns > static_cast<size_t>(kMaxRenderSide) ? -1 : static_cast<int>(image->columns);
  int rows = image->rows > static_cast<size_t>(kMaxRenderSide) ? -1 : static_cast<int>(image->rows);
  return MakeXImage(display, drawable, image, columns, rows);
}
