// A data unit: a flat block of big-endian 32-bit words, floats and fixed
// string fields. Writers zero every byte they do not fill; readers never
// look past the block's length.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The 32-bit IEEE pattern of a float, and back, as data units carry them.
float WordToFloat(uint32_t word);
uint32_t FloatToWord(float value);

struct MessageRecord {
  explicit MessageRecord(size_t length) : bytes(length, 0) {}

  size_t length() const { return bytes.size(); }
  unsigned char* data() { return bytes.data(); }

  void PutWord(size_t offset, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    bytes[offset] = static_cast<unsigned char>(v >> 24);
    bytes[offset + 1] = static_cast<unsigned char>(v >> 16);
    bytes[offset + 2] = static_cast<unsigned char>(v >> 8);
    bytes[offset + 3] = static_cast<unsigned char>(v);
  }
  void PutFloat(size_t offset, float value) {
    PutWord(offset, static_cast<int32_t>(FloatToWord(value)));
  }
  // A string cut to its field so that the NUL always fits inside it.
  void PutString(size_t offset, size_t field, const char* text) {
    if (field == 0) return;
    size_t n = text ? std::strlen(text) : 0;
    if (n > field - 1) n = field - 1;
    if (n) std::memcpy(&bytes[offset], text, n);
    std::memset(&bytes[offset + n], 0, field - n);
  }

  std::vector<unsigned char> bytes;
};

// Offsets of the common header.
enum MessageHeader : size_t {
  MSG_KIND = 12,
  MSG_NUMBER = 20,
  MSG_CODE = 24,
  MSG_EXTRA = 28,
  MSG_PAGE = 32,
  MSG_FIELDS = 36,
};

// Kinds of change (the kind word of the header).
enum MessageKind {
  KIND_DOCUMENT = 1,
  KIND_PAGES = 2,
  KIND_OBJECT = 3,
  KIND_PAGE_COMMAND = 12,
  KIND_MODIFY = 13,
  KIND_REMOVE = 23,
  KIND_APPLICATION = 31,
  KIND_POINTER_OFF = 42,
};

// A received block, read field by field. Every read checks that its field
// lies inside the block, so nothing is ever read past the received length.
class RecordView {
 public:
  RecordView(const unsigned char* data, size_t length)
      : data_(data), length_(data ? length : 0) {}

  size_t length() const { return length_; }
  // True when the block reaches at least up to byte end (exclusive).
  bool Reaches(size_t end) const { return end <= length_; }

  // The big-endian word at offset; 0 when it does not lie inside.
  int32_t Word(size_t offset) const {
    if (!Holds(offset, 4)) return 0;
    const unsigned char* b = data_ + offset;
    uint32_t v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    return static_cast<int32_t>(v);
  }
  float Float(size_t offset) const { return WordToFloat(static_cast<uint32_t>(Word(offset))); }
  // The byte at offset as a signed character; 0 when outside.
  signed char Byte(size_t offset) const {
    return Holds(offset, 1) ? static_cast<signed char>(data_[offset]) : 0;
  }
  // The string of a field of `field` bytes at offset, or null when no NUL
  // lies inside both the field and the block.
  const char* String(size_t offset, size_t field) const {
    if (offset >= length_) return nullptr;
    size_t n = std::min(field, length_ - offset);
    if (!std::memchr(data_ + offset, 0, n)) return nullptr;
    return reinterpret_cast<const char*>(data_ + offset);
  }

 private:
  bool Holds(size_t offset, size_t size) const {
    return offset <= length_ && size <= length_ - offset;
  }

  const unsigned char* data_;
  size_t length_;
};
