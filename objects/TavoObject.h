// Root of every document object: drawing objects, containers, applications.
#pragma once
#include <cstdio>

struct MessageRecord;

// Moves whenever an object may answer for a number that it did not answer
// for before (numbering, a new text item): indexes by number start again.
inline unsigned long TheNumberEpoch = 0;
inline void NumbersChanged() { ++TheNumberEpoch; }

class TavoObject {
 public:
  explicit TavoObject(int number = -1) : number(number) {}
  virtual ~TavoObject() = default;

  int Number() const { return number; }

  // Slots 1 to 6, in this order.
  virtual TavoObject* Clone() = 0;
  virtual int GetType() = 0;
  virtual void Write(FILE* out) = 0;
  virtual void WritePostScript(FILE* out) = 0;
  virtual MessageRecord* Encode(int page, int* length) = 0;
  virtual void SetNumber(int* counter) {
    number = *counter;
    NumbersChanged();
  }

  int number;
  int marked = 0;         // set by page and overlay lists on their current element
};

// Type codes returned by GetType.
enum TypeCode {
  TYPE_LINE = 1,
  TYPE_FILLED_RECT = 2,
  TYPE_OUTLINE_RECT = 3,
  TYPE_FILLED_CIRC = 4,
  TYPE_OUTLINE_CIRC = 5,
  TYPE_ARROW = 6,
  TYPE_FREEHAND = 9,
  TYPE_IMAGE = 11,
  TYPE_TEXT = 13,
  TYPE_FILLED_POLY = 18,
  TYPE_POLYLINES = 20,
  TYPE_CHAR = 30,
  TYPE_APPLICATION = 31,
  TYPE_DRAW_LIST = 33,
  TYPE_PAGE_OBJECT = 38,
  TYPE_POINTER = 42,
  TYPE_FORMEL = 98,
  TYPE_PAGE_LIST = 101,
  TYPE_OVERLAY_LIST = 102,
  TYPE_TEXT_ITEM = 110,
  TYPE_PAGE = 111,
  TYPE_OVERLAY = 112,
  TYPE_GROUP = 200,
  TYPE_UNGROUP = 201,
};
