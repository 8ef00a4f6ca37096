/*
 * Builds the data unit naming a file: kind, number and the base name of the file, plus a
 * background word for every kind but a document; the record size goes out through length when
 * asked.
 */
#include "document/FileRecord.h"

#include <cstdlib>

#include "base/PathNames.h"
#include "base/UnitLayouts.h"

MessageRecord* EncodeFileRecord(int kind, int number, const char* file, int background,
                                int* length) {
  const size_t size = kind == KIND_DOCUMENT ? 56 : 68;
  MessageRecord* record = new MessageRecord(size);
  record->PutWord(MSG_KIND, kind);
  record->PutWord(MSG_KIND + 4, 0);
  record->PutWord(MSG_NUMBER, number);
  char* name = nullptr;
  BaseName(file ? file : "", &name);
  record->PutString(FileFields::kName, FileFields::kNameField, name);
  // BaseName's result is released once it is stored.
  free(name);
  if (kind != KIND_DOCUMENT) record->PutWord(FileFields::kBackground, background);
  if (length) *length = static_cast<int>(size);
  return record;
}
