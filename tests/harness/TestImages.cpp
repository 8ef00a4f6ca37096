/*
 * Writes test images in three ways: a PPM by hand, any format MagickCore can encode, and a
 * greyscale PNG built chunk by chunk with zlib whose header may claim far more pixels than its
 * data holds.
 */
#include "tests/harness/TestImages.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <zlib.h>

#include <magick/MagickCore.h>

#include "tests/harness/Child.h"

void WritePpm(const std::string& path, int width, int height, const RgbPixels& rgb) {
  // Header, then the raw bytes; rgb must hold width * height * 3 bytes for the file to be whole.
  std::string text = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  text.append(reinterpret_cast<const char*>(rgb.data()), rgb.size());
  WriteFile(path, text);
}

bool WriteImageAs(const std::string& path, const char* format, int width, int height,
                  const RgbPixels& rgb) {
  // MagickCore is started on every call.
  MagickCoreGenesis(nullptr, MagickFalse);
  ExceptionInfo* exception = AcquireExceptionInfo();
  Image* image = ConstituteImage(static_cast<size_t>(width), static_cast<size_t>(height), "RGB",
                                 CharPixel, rgb.data(), exception);
  bool ok = false;
  if (image) {
    ImageInfo* info = CloneImageInfo(nullptr);
    // The format goes into both the info and the image magick fields, cut to the field size, so
    // ImageToBlob encodes to it.
    std::snprintf(info->magick, sizeof info->magick, "%s", format);
    std::snprintf(image->magick, sizeof image->magick, "%s", format);
    size_t length = 0;
    void* blob = ImageToBlob(info, image, &length, exception);
    // A null or empty blob counts as failure, and no file is written.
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

namespace {

void PutBigEndian(std::string* out, uint32_t value) {
  // Most significant byte first: 13 gives the bytes 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
}

std::string Chunk(const char* type, const std::string& data) {
  std::string chunk;
  // A chunk is the data length, then type and data, then a CRC-32 over type and data only.
  PutBigEndian(&chunk, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  chunk += body;
  PutBigEndian(&chunk, static_cast<uint32_t>(
                           crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                 static_cast<uInt>(body.size()))));
  return chunk;
}

// A zlib stream of n zero bytes.
std::string ZlibZeros(uint64_t n) {
  // All n zero bytes are held in memory before compressing: for bomb.png that is 33570816 bytes.
  const std::string zeros(n, '\0');
  // compressBound is the worst-case size; the stream is cut to the length compress2 reports, at
  // level 9.
  uLongf size = compressBound(static_cast<uLong>(n));
  std::string stream(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&stream[0]), &size,
            reinterpret_cast<const Bytef*>(zeros.data()), static_cast<uLong>(n), 9);
  stream.resize(size);
  return stream;
}

}  // namespace

std::string ZeroPng(int width, int height, int rows, int depth) {
  std::string header;
  PutBigEndian(&header, static_cast<uint32_t>(width));
  PutBigEndian(&header, static_cast<uint32_t>(height));
  // The depth, grey, deflate, no filter, no interlace.
  header.push_back(static_cast<char>(depth));
  header += std::string("\x00\x00\x00\x00", 4);
  // Each row is one filter byte plus width * depth bits rounded up to whole bytes: width 10 at
  // depth 1 gives 1 + 2 = 3.
  uint64_t row_bytes = 1 + (static_cast<uint64_t>(width) * static_cast<uint64_t>(depth) + 7) / 8;
  // Rows past the height are never written, because rows is capped at height.
  uint64_t kept = static_cast<uint64_t>(rows < height ? rows : height);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
         Chunk("IDAT", ZlibZeros(row_bytes * kept)) + Chunk("IEND", "");
}
