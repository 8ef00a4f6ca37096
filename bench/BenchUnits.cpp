/*
 * Builds data units at the offsets of UnitLayouts.h, each in a zeroed MessageRecord, and feeds
 * them to the receiver.
 */
#include "bench/BenchUnits.h"

#include <algorithm>
#include <memory>

#include "receiver/Dispatch.h"
#include "receiver/UnitValues.h"

namespace {

// Common header like NewEncodedRecord's, but returned by value and always on page 0.
MessageRecord Header(size_t length, int kind, int number, int code) {
  MessageRecord r(length);
  r.PutWord(MSG_KIND, kind);
  r.PutWord(MSG_NUMBER, number);
  r.PutWord(MSG_CODE, code);
  r.PutWord(MSG_PAGE, 0);
  return r;
}

void PutCorners(MessageRecord& r, int x1, int y1, int x2, int y2) {
  // Pixel coordinates become page fractions by single-precision division by the receiver's
  // fraction constants.
  r.PutFloat(36, static_cast<float>(x1) / kFractionWidth);
  r.PutFloat(40, static_cast<float>(y1) / kFractionHeight);
  r.PutFloat(44, static_cast<float>(x2) / kFractionWidth);
  r.PutFloat(48, static_cast<float>(y2) / kFractionHeight);
}

}  // namespace

MessageRecord LineUnit(int number, int x1, int y1, int x2, int y2, int colour, int width) {
  // 68 bytes as in LineFields: style at 56 and arrow style at 64 stay 0.
  MessageRecord r = Header(68, KIND_OBJECT, number, 1);
  PutCorners(r, x1, y1, x2, y2);
  r.PutWord(52, colour);
  r.PutWord(60, width);
  return r;
}

namespace {
MessageRecord FilledUnit(int code, int number, int x, int y, int w, int h, int colour) {
  // Filled boxes take BoxFields::kFilledLength, 68, with the colour again at 64; the second corner
  // is x + w, y + h.
  MessageRecord r = Header(68, KIND_OBJECT, number, code);
  PutCorners(r, x, y, x + w, y + h);
  r.PutWord(52, colour);
  r.PutWord(64, colour);
  return r;
}
}  // namespace

MessageRecord RectUnit(int number, int x, int y, int w, int h, int colour) {
  return FilledUnit(2, number, x, y, w, h, colour);
}

MessageRecord EllipseUnit(int number, int x, int y, int w, int h, int colour) {
  return FilledUnit(4, number, x, y, w, h, colour);
}

MessageRecord ColourUnit(int number, int colour) {
  MessageRecord r = Header(40, KIND_MODIFY, number, 11);
  r.PutWord(36, colour);
  return r;
}

MessageRecord MoveUnit(int number, int dx, int dy) {
  MessageRecord r = Header(44, KIND_MODIFY, number, 3);
  r.PutFloat(36, static_cast<float>(dx) / kFractionWidth);
  r.PutFloat(40, static_cast<float>(dy) / kFractionHeight);
  return r;
}

// Header only: MSG_FIELDS is 36 bytes, so no field follows.
MessageRecord RaiseUnit(int number) { return Header(MSG_FIELDS, KIND_MODIFY, number, 1); }

MessageRecord LowerUnit(int number) { return Header(MSG_FIELDS, KIND_MODIFY, number, 2); }

MessageRecord DeleteUnit(int number) { return Header(MSG_FIELDS, KIND_REMOVE, number, 1); }

MessageRecord GroupUnit(int number, const std::vector<int>& members) {
  // Count at 44, members 8 apart from 52, then 4 bytes after the last 8-byte slot: 3 members give
  // 80 bytes, numbers at 52, 60 and 68.
  MessageRecord r = Header(52 + 8 * members.size() + 4, KIND_OBJECT, number, 10);
  r.PutWord(44, static_cast<int>(members.size()));
  for (size_t i = 0; i < members.size(); ++i) r.PutWord(52 + 8 * i, members[i]);
  return r;
}

MessageRecord TextUnit(int number, int textNumber, int x, int y) {
  // 136 bytes, TextFields::kEnd; the second corner is 0, 0, with colour 1 and 14-point
  // Times-Roman.
  MessageRecord r = Header(136, KIND_OBJECT, number, 13);
  PutCorners(r, x, y, 0, 0);
  r.PutWord(52, textNumber);
  r.PutWord(60, 1);
  r.PutString(64, 64, "Times-Roman");
  r.PutFloat(132, 14.0f);
  return r;
}

MessageRecord CharUnit(int itemNumber, char character, int position) {
  MessageRecord r = Header(52, KIND_MODIFY, itemNumber, 13);
  r.bytes[44] = static_cast<unsigned char>(character);
  r.PutWord(48, position);
  return r;
}

MessageRecord PointsUnit(int number, const std::vector<XPoint>& points) {
  // Point coordinates go in as floats unchanged, not as fractions; 2 points give 64 bytes with
  // byte length 16.
  MessageRecord r = Header(48 + 8 * points.size(), KIND_MODIFY, number, 17);
  r.PutWord(44, static_cast<int>(8 * points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    r.PutFloat(48 + 8 * i, points[i].x);
    r.PutFloat(52 + 8 * i, points[i].y);
  }
  return r;
}

MessageRecord FreeHandUnit(int number, int first, int last) {
  MessageRecord r = Header(56, KIND_OBJECT, number, 9);
  r.PutWord(36, 2);
  r.PutWord(44, 2);
  r.PutWord(48, first);
  r.PutWord(52, last);
  return r;
}

MessageRecord DocumentUnit(const char* name) {
  MessageRecord r = Header(56, KIND_DOCUMENT, 0, 0);
  // The 32-byte name field starts at MSG_CODE, over the zero code word, and fills the unit to 56
  // bytes.
  r.PutString(MSG_CODE, 32, name);
  return r;
}

void Dispatch(const MessageRecord& unit) {
  // DispatchMessage gets its own heap copy of exactly the unit's length, freed when this returns.
  std::unique_ptr<unsigned char[]> copy(new unsigned char[unit.length()]);
  std::copy(unit.bytes.begin(), unit.bytes.end(), copy.get());
  DispatchMessage(copy.get(), unit.length());
}
