/*
 * Encodes the marker as a header-only modify record that carries the dissolve sub-command and the
 * group's number.
 */
#include "objects/UngroupObject.h"

#include "base/EncodeRecord.h"

namespace {
constexpr int kDissolveGroup = 18;  // the modification sub-command
constexpr size_t kHeaderLength = 36;
}  // namespace

MessageRecord* UngroupObject::Encode(int page, int* length) {
  return NewEncodedRecord(kHeaderLength, KIND_MODIFY, number, kDissolveGroup, page, length);
}
