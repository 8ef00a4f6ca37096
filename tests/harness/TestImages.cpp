#include "tests/harness/TestImages.h"

#include <cstdint>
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

namespace {

uint32_t Crc32(const std::string& bytes) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::string* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>(value >> shift));
}

std::string Chunk(const char* type, const std::string& data) {
  std::string chunk;
  PutBigEndian(&chunk, static_cast<uint32_t>(data.size()));
  std::string body = std::string(type, 4) + data;
  chunk += body;
  PutBigEndian(&chunk, Crc32(body));
  return chunk;
}

// Bits into bytes, the first bit the lowest, as deflate packs them.
struct BitWriter {
  std::string bytes;
  int used = 8;
  void Put(uint32_t bits, int count) {  // the value's low bit first
    for (int i = 0; i < count; ++i) {
      if (used == 8) {
        bytes.push_back(0);
        used = 0;
      }
      bytes.back() = static_cast<char>(bytes.back() | (((bits >> i) & 1u) << used));
      ++used;
    }
  }
  // A Huffman code goes out from its highest bit.
  void PutCode(uint32_t code, int count) {
    for (int i = count - 1; i >= 0; --i) Put((code >> i) & 1u, 1);
  }
};

// A zlib stream of n zero bytes: one fixed-code block of a literal zero
// and copies of 258 bytes at distance 1.
std::string ZlibZeros(uint64_t n) {
  BitWriter bits;
  bits.Put(1, 1);  // the last block
  bits.Put(1, 2);  // fixed codes
  uint64_t left = n;
  if (left > 0) {
    bits.PutCode(0x30, 8);  // literal 0
    --left;
  }
  for (; left >= 258; left -= 258) {
    bits.PutCode(0xc5, 8);  // length 258
    bits.PutCode(0, 5);     // distance 1
  }
  for (; left > 0; --left) bits.PutCode(0x30, 8);
  bits.PutCode(0, 7);  // end of block
  std::string stream = "\x78\x01" + bits.bytes;
  uint32_t adler = static_cast<uint32_t>((n % 65521) << 16) | 1u;
  PutBigEndian(&stream, adler);
  return stream;
}

}  // namespace

std::string ZeroPng(int width, int height, int rows) {
  std::string header;
  PutBigEndian(&header, static_cast<uint32_t>(width));
  PutBigEndian(&header, static_cast<uint32_t>(height));
  // 1 bit, grey, deflate, no filter, no interlace.
  header += std::string("\x01\x00\x00\x00\x00", 5);
  uint64_t row_bytes = 1 + (static_cast<uint64_t>(width) + 7) / 8;
  uint64_t kept = static_cast<uint64_t>(rows < height ? rows : height);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) +
         Chunk("IDAT", ZlibZeros(row_bytes * kept)) + Chunk("IEND", "");
}
