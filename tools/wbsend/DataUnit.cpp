/*
 * Each writer checks its range with Fits before writing. Fields out of range are skipped and clear
 * ok_, which then stays false, and writers return *this so calls chain. Word stores big-endian, so
 * 0x01020304 becomes 01 02 03 04, and Float writes its bit pattern through Word.
 */
#include "tools/wbsend/DataUnit.h"

#include <cstring>

bool DataUnit::Fits(size_t offset, size_t width) {
  // The offset is compared first, so size - offset cannot wrap below zero.
  bool fits = offset <= bytes_.size() && width <= bytes_.size() - offset;
  if (!fits) ok_ = false;
  return fits;
}

DataUnit& DataUnit::Word(size_t offset, int32_t value) {
  if (!Fits(offset, 4)) return *this;
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  return *this;
}

DataUnit& DataUnit::Float(size_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return Word(offset, static_cast<int32_t>(bits));
}

DataUnit& DataUnit::Byte(size_t offset, uint8_t value) {
  if (Fits(offset, 1)) bytes_[offset] = value;
  return *this;
}

DataUnit& DataUnit::String(size_t offset, size_t field, const std::string& text) {
  if (field == 0 || !Fits(offset, field)) return *this;
  // Cut to field - 1 so that the last byte stays NUL: "small.wb" in a 32-byte field fills 8 bytes
  // and zeroes the other 24.
  size_t n = text.size() < field - 1 ? text.size() : field - 1;
  std::memset(&bytes_[offset], 0, field);
  std::memcpy(&bytes_[offset], text.data(), n);
  return *this;
}

DataUnit& DataUnit::Header(int32_t kind, int32_t number, int32_t code, int32_t page) {
  return Word(12, kind).Word(20, number).Word(24, code).Word(32, page);
}
