// A data unit: a flat block of big-endian 32-bit words, floats and fixed
// string fields. Writers zero every byte they do not fill; readers never
// look past the block's length.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objects/DrawContext.h"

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
