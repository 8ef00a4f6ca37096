/*
 * Copies a float's bits to a word and back unchanged: 1.0f is 0x3F800000.
 */
#include "base/MessageRecord.h"

float WordToFloat(uint32_t word) {
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

uint32_t FloatToWord(float value) {
  uint32_t word;
  std::memcpy(&word, &value, sizeof word);
  return word;
}
