// The start of every record that an object's Encode builds: a zeroed block
// with the common header filled in (the 12 leading bytes, the reserved word
// and the extra word stay zero).
#pragma once
#include <cstddef>

#include "base/MessageRecord.h"

inline MessageRecord* NewEncodedRecord(size_t length, int kind, int number, int code, int page,
                                       int* length_out) {
  MessageRecord* record = new MessageRecord(length);
  record->PutWord(MSG_KIND, kind);
  record->PutWord(MSG_NUMBER, number);
  record->PutWord(MSG_CODE, code);
  record->PutWord(MSG_PAGE, page);
  if (length_out) *length_out = static_cast<int>(length);
  return record;
}
