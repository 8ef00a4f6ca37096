#include "tests/harness/TestImages.h"

#include <cstdio>
#include <cstring>

#include <magick/MagickCore.h>

#include "tests/harness/Child.h"

void WritePpm(const std::string& path, int width, int height, const RgbPixels& rgb) {
  std::string text = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  text.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
  WriteFile(path, text);
}

bool WriteImageAs(const std::string& path, const char* format, int width, int height,
                  const RgbPixels& rgb) {
  MagickCoreGenesis(nullptr, MagickFalse);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(static_cast<size_t>(width), static_cast<size_t>(height), "RGB",
                                 CharPixel, rgb.data(), exception);
  bool ok = false;
  if (image) {
    ImageInfo* info = CloneImageInfo(nullptr);
    std::snprintf(info->magick, sizeof info->magick, "%s", format);
    std::snprintf(image->magick, sizeof image->magick, "%s", format);
    size_t length = 0;
    void* blob = ImageToBlob(info, image, &length, exception);
    if (blob && length) {
      WriteFile(path, std::string(static_cast<const char*>(blob), length));
      ok = true;
    }
    if (blob) RelinquishMagickMemory(blob);
    DestroyImageInfo(info);
    DestroyImage(image);
  }
  DestroyExceptionInfo(exception);
  return ok;
}
