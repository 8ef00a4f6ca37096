#include "objects/ImageRender.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <magick/MagickCore.h>

#include "objects/DrawContext.h"
#include "receiver/Palette.h"

int AbsorbXErrors(Display*, XErrorEvent*) { return 0; }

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
  int screen = DefaultScreen(display);
  TargetVisual target{DefaultVisual(display, screen), DefaultDepth(display, screen),
                      DrawColormap ? DrawColormap : DefaultColormap(display, screen)};
  char spec[32] = "default";
  XWindowAttributes attributes;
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
  if (!found) {
    std::fprintf(stderr, "tavo: Unable to get visual `%s'.\n", spec);
    std::exit(1);
  }
  XFree(found);
  return target;
}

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
  int r = LowBit(visual->red_mask), g = LowBit(visual->green_mask), b = LowBit(visual->blue_mask);
  map->red_max = visual->red_mask >> r;
  map->green_max = visual->green_mask >> g;
  map->blue_max = visual->blue_mask >> b;
  map->red_mult = 1UL << r;
  map->green_mult = 1UL << g;
  map->blue_mult = 1UL << b;
  map->base_pixel = 0;
}

inline unsigned long Ramp(unsigned char value, unsigned long max) {
  return (value * max + 127) / 255;
}

// The picture at the requested size as 8-bit RGB triples (nearest pixel,
// so that flat areas stay flat); empty on failure.
std::vector<unsigned char> SampledRGB(Image* image, int width, int height, bool quantize,
                                      int colours) {
  std::vector<unsigned char> rgb;
  ExceptionInfo* exception = AcquireExceptionInfo();
  // Quantising works on a copy: the cached image stays as decoded.
  bool resample = quantize || image->columns != static_cast<size_t>(width) ||
                  image->rows != static_cast<size_t>(height);
  Image* sized = resample ? SampleImage(image, static_cast<size_t>(width),
                                        static_cast<size_t>(height), exception)
                          : nullptr;
  Image* source = resample ? sized : image;
  bool ok = source != nullptr;
  if (ok && quantize) {
    QuantizeInfo* info = AcquireQuantizeInfo(nullptr);
    info->number_colors = static_cast<size_t>(colours);
    info->dither = MagickFalse;
    QuantizeImage(info, sized);
    DestroyQuantizeInfo(info);
  }
  if (ok) {
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    if (!ExportImagePixels(source, 0, 0, static_cast<size_t>(width), static_cast<size_t>(height),
                           "RGB", CharPixel, rgb.data(), exception))
      rgb.clear();
  }
  if (sized) DestroyImage(sized);
  DestroyExceptionInfo(exception);
  return rgb;
}

// Pixel values for every triple: from the ramps of a decomposed visual, or
// by closest-colour allocation of the (at most `colours`) distinct colours.
std::vector<unsigned long> Pixels(Display* display, const TargetVisual& target,
                                  const XStandardColormap& map, const std::vector<unsigned char>& rgb,
                                  bool decomposed) {
  size_t count = rgb.size() / 3;
  std::vector<unsigned long> pixels(count);
  std::unordered_map<unsigned long, unsigned long> allocated;
  for (size_t i = 0; i < count; i++) {
    unsigned char r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
    if (decomposed) {
      pixels[i] = map.base_pixel + Ramp(r, map.red_max) * map.red_mult +
                  Ramp(g, map.green_max) * map.green_mult + Ramp(b, map.blue_max) * map.blue_mult;
      continue;
    }
    unsigned long key = (static_cast<unsigned long>(r) << 16) | (g << 8) | b;
    auto found = allocated.find(key);
    if (found == allocated.end()) {
      XColor colour{};
      colour.red = static_cast<unsigned short>(r * 257);
      colour.green = static_cast<unsigned short>(g * 257);
      colour.blue = static_cast<unsigned short>(b * 257);
      found = allocated.emplace(key, BestPixel(display, target.colormap, &colour)).first;
    }
    pixels[i] = found->second;
  }
  return pixels;
}

XImage* BuildXImage(Display* display, const TargetVisual& target, int width, int height,
                    const std::vector<unsigned long>& pixels) {
  XImage* ximage = XCreateImage(display, target.visual, static_cast<unsigned>(target.depth),
                                ZPixmap, 0, nullptr, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), BitmapPad(display), 0);
  if (!ximage) return nullptr;
  size_t row = static_cast<size_t>(ximage->bytes_per_line);
  ximage->data = static_cast<char*>(std::malloc(row * static_cast<size_t>(height)));
  if (!ximage->data) {
    XDestroyImage(ximage);
    return nullptr;
  }
  bool fast = ximage->bits_per_pixel == 32;
  bool lsb = ximage->byte_order == LSBFirst;
  for (int y = 0; y < height; y++) {
    const unsigned long* source = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    unsigned char* out = reinterpret_cast<unsigned char*>(ximage->data) + row * static_cast<size_t>(y);
    for (int x = 0; x < width; x++) {
      unsigned long p = source[x];
      if (!fast) {
        XPutPixel(ximage, x, y, p);
        continue;
      }
      unsigned char* o = out + 4 * x;
      for (int k = 0; k < 4; k++)
        o[lsb ? k : 3 - k] = static_cast<unsigned char>(p >> (8 * k));
    }
  }
  return ximage;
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
  int kind = target.visual->c_class;
  bool decomposed = kind == TrueColor || kind == DirectColor;
  if (decomposed) DecomposedMap(target.visual, map);
  map->colormap = target.colormap;

  XImage* ximage = nullptr;
  if (RenderableSize(width, height)) {
    int colours = std::max(2, std::min(target.visual->map_entries, 256));
    std::vector<unsigned char> rgb = SampledRGB(image, width, height, !decomposed, colours);
    if (!rgb.empty())
      ximage = BuildXImage(display, target, width, height,
                           Pixels(display, target, *map, rgb, decomposed));
  }
  if (!ximage) std::printf("Unable to create X image\n");
  XFree(map);
  return ximage;
}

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

XImage* MakeNaturalXImage(Display* display, Drawable drawable, Image* image) {
  if (!image) return nullptr;
  // A side beyond the int range is refused by MakeXImage's size test.
  int columns = image->columns > static_cast<size_t>(kMaxRenderSide) ? -1 : static_cast<int>(image->columns);
  int rows = image->rows > static_cast<size_t>(kMaxRenderSide) ? -1 : static_cast<int>(image->rows);
  return MakeXImage(display, drawable, image, columns, rows);
}
