// The record writer behind every Encode: a zeroed block, the common
// header, big-endian words and floats, and string fields that always end
// in a NUL inside the field.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/EncodeRecord.h"
#include "tests/harness/DrawTarget.h"

namespace {

TEST(EncodeRecordTest, HeaderWordsAndFloatsBigEndianInAZeroedBlock) {
  int length = 0;
  std::unique_ptr<MessageRecord> record(NewEncodedRecord(48, KIND_OBJECT, -2, 11, 258, &length));
  EXPECT_EQ(length, 48);
  record->PutWord(36, 0x01020304);
  record->PutFloat(40, -2.5f);
  EXPECT_EQ(record->bytes, RecordWords(48, {{12, 3},
                                            {20, 0xFFFFFFFE},
                                            {24, 11},
                                            {32, 0x00000102},
                                            {36, 0x01020304},
                                            {40, 0xC0200000}}));
  EXPECT_EQ(record->bytes[36], 0x01);
  EXPECT_EQ(record->bytes[39], 0x04);
}

TEST(EncodeRecordTest, StringsAreCutSoThatTheNulFits) {
  struct Case {
    const char* text;
    std::string field;  // the 8 bytes of the field
  } cases[] = {
      {"photo", std::string("photo\0\0\0", 8)},
      {"1234567", std::string("1234567\0", 8)},
      {"123456789abc", std::string("1234567\0", 8)},
      {"", std::string(8, '\0')},
      {nullptr, std::string(8, '\0')},
  };
  for (const Case& c : cases) {
    MessageRecord record(20);
    record.bytes.assign(20, 0xAA);  // what was there before the field was written
    record.PutString(4, 8, c.text);
    EXPECT_EQ(std::string(record.bytes.begin() + 4, record.bytes.begin() + 12), c.field)
        << (c.text ? c.text : "(null)");
    // Nothing beside the field is touched.
    EXPECT_EQ(record.bytes[3], 0xAA);
    EXPECT_EQ(record.bytes[12], 0xAA);
  }
}

}  // namespace
