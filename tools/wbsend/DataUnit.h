// A data unit built field by field: big-endian 32-bit words, IEEE single
// floats in big-endian order, bytes and fixed-size NUL-terminated strings.
// Fields that do not fit the unit are not written and make ok() false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DataUnit {
 public:
  explicit DataUnit(size_t length) : bytes_(length, 0) {}

  DataUnit& Word(size_t offset, int32_t value);
  DataUnit& Float(size_t offset, float value);
  DataUnit& Byte(size_t offset, uint8_t value);
  // The text cut to field - 1 characters; the rest of the field is zero.
  DataUnit& String(size_t offset, size_t field, const std::string& text);
  // The common header: kind at 12, number at 20, code at 24, page at 32.
  DataUnit& Header(int32_t kind, int32_t number, int32_t code, int32_t page);

  bool ok() const { return ok_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  bool Fits(size_t offset, size_t width);
  std::vector<uint8_t> bytes_;
  bool ok_ = true;
};
