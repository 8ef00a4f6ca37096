// xshot FILE [WINDOW]: saves what a window (the root by default) shows on
// $DISPLAY as an image file, in the format that FILE's suffix names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <magick/MagickCore.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [WINDOW]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xshot: cannot open display\n");
    return 1;
  }
  // WINDOW goes through strtoul with base 0, so both decimal and 0x-prefixed ids are accepted, and
  // text that does not parse gives window 0.
  Window window = argc > 2 ? std::strtoul(argv[2], nullptr, 0) : DefaultRootWindow(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return 1;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height,
                            AllPlanes, ZPixmap);
  if (!image) return 1;
  const int w = attributes.width, h = attributes.height;
  // The size_t casts keep w * h * 3 from overflowing int on large windows; the buffer holds one
  // packed three-byte triple per pixel, row by row.
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      unsigned long p = XGetPixel(image, x, y);
      unsigned char* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // Each pixel value is split by bit position: bits 16 to 23 become the first byte, 8 to 15
      // the second and 0 to 7 the third.
      out[0] = (p >> 16) & 0xff;
      out[1] = (p >> 8) & 0xff;
      out[2] = p & 0xff;
    }
  XDestroyImage(image);

  // MagickCore is started before the image is built from the "RGB" byte triples and ended after
  // the write.
  MagickCoreGenesis(argv[0], MagickFalse);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* picture = ConstituteImage(w, h, "RGB", CharPixel, rgb.data(), exception);
  int status = 1;
  if (picture) {
    ImageInfo* info = AcquireImageInfo();
    // WriteImage takes its target from the image's filename, so FILE is copied there, cut to the
    // buffer's size.
    std::snprintf(picture->filename, sizeof picture->filename, "%s", argv[1]);
    status = WriteImage(info, picture) ? 0 : 1;
    DestroyImageInfo(info);
    DestroyImage(picture);
  }
  // Exit status is 0 when written, 1 when the image could not be built or written, and 2 on bad
  // usage.
  if (status) std::fprintf(stderr, "xshot: cannot write %s\n", argv[1]);
  DestroyExceptionInfo(exception);
  MagickCoreTerminus();
  return status;
}
