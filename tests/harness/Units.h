// Data units for the handler tests, built field by field as a presenter's
// whiteboard sends them, and sent through the dispatcher from a block of
// exactly their length.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "base/MessageRecord.h"
#include "receiver/Dispatch.h"

inline float FracX(int px) { return static_cast<float>(px) / 1280.0f; }
inline float FracY(int py) { return static_cast<float>(py) / 1024.0f; }

// A zeroed unit with its header: kind, number, code, page.
inline MessageRecord UnitOf(size_t length, int kind, int number, int code, int page) {
  MessageRecord r(length);
  r.PutWord(MSG_KIND, kind);
  r.PutWord(MSG_NUMBER, number);
  r.PutWord(MSG_CODE, code);
  r.PutWord(MSG_PAGE, page);
  return r;
}

// Two points as x and y fractions at 36, 40, 44 and 48.
inline void PutPoints(MessageRecord& r, int x1, int y1, int x2, int y2) {
  r.PutFloat(36, FracX(x1));
  r.PutFloat(40, FracY(y1));
  r.PutFloat(44, FracX(x2));
  r.PutFloat(48, FracY(y2));
}

inline void SendUnit(const MessageRecord& r) {
  std::unique_ptr<unsigned char[]> block(new unsigned char[r.length()]);
  std::copy(r.bytes.begin(), r.bytes.end(), block.get());
  DispatchMessage(block.get(), r.length());
}

// Kind 3 code 1: a line from (x1, y1) to (x2, y2) in pixels.
inline MessageRecord LineUnit(int page, int n, int x1, int y1, int x2, int y2, int colour = 0,
                              int width = 1, int style = 0, int arrow = 0) {
  MessageRecord r = UnitOf(68, KIND_OBJECT, n, 1, page);
  PutPoints(r, x1, y1, x2, y2);
  r.PutWord(52, colour);
  r.PutWord(56, style);
  r.PutWord(60, width);
  r.PutWord(64, arrow);
  return r;
}

// Kind 3 code 2: a filled rectangle between two corners.
inline MessageRecord FilledRectUnit(int page, int n, int x1, int y1, int x2, int y2, int colour) {
  MessageRecord r = UnitOf(68, KIND_OBJECT, n, 2, page);
  PutPoints(r, x1, y1, x2, y2);
  r.PutWord(52, colour);
  r.PutWord(64, colour);
  return r;
}

// Kind 3 codes 9, 18 and 20: a point list made of lines first to last.
inline MessageRecord PointListUnit(int code, int page, int n, int colour, int width, int first,
                                   int last, int style = 0) {
  MessageRecord r = UnitOf(60, KIND_OBJECT, n, code, page);
  r.PutWord(36, colour);
  r.PutWord(40, code == 20 ? style : 0);
  r.PutWord(44, width);
  r.PutWord(48, first);
  r.PutWord(52, last);
  return r;
}

// Kind 13 codes 3 (move) and 99 (copy numbered `copy`): a shift by (dx, dy).
inline MessageRecord ShiftUnit(int code, int page, int n, int dx, int dy, int copy = 0) {
  MessageRecord r = UnitOf(48, KIND_MODIFY, n, code, page);
  r.PutFloat(36, FracX(dx));
  r.PutFloat(40, FracY(dy));
  r.PutWord(44, copy);
  return r;
}

// Kind 3 code 10: a group of the numbered members.
inline MessageRecord GroupUnit(int page, int n, std::initializer_list<int> members) {
  MessageRecord r = UnitOf(4048, KIND_OBJECT, n, 10, page);
  r.PutWord(36, 1);
  r.PutWord(40, 1);
  r.PutWord(44, static_cast<int>(members.size()));
  int i = 0;
  for (int member : members) r.PutWord(52 + 8 * i++, member);
  return r;
}

// Kind 3 code 13: one text run of text textNumber.
inline MessageRecord TextUnit(int page, int n, int textNumber, int x, int y, int line = 0,
                              const char* font = "Times-Roman", float size = 24.0f,
                              int colour = 0, int offx = 0, int offy = 0) {
  MessageRecord r = UnitOf(140, KIND_OBJECT, n, 13, page);
  PutPoints(r, x, y, offx, offy);
  r.PutWord(52, textNumber);
  r.PutWord(56, line);
  r.PutWord(60, colour);
  r.PutString(64, 64, font);
  r.PutFloat(132, size);
  return r;
}

// Kind 13: a change with one word at 36.
inline MessageRecord ChangeUnit(int code, int page, int n, int value = 0) {
  MessageRecord r = UnitOf(52, KIND_MODIFY, n, code, page);
  r.PutWord(36, value);
  return r;
}

// Kind 13 code 13: one character at a position of item n.
inline MessageRecord CharUnit(int page, int n, char c, int position) {
  MessageRecord r = UnitOf(52, KIND_MODIFY, n, 13, page);
  r.bytes[44] = static_cast<unsigned char>(c);
  r.PutWord(48, position);
  return r;
}
