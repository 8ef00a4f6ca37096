// Where each kind of data unit keeps its fields, after the common header of
// MessageRecord.h: byte offsets of words, floats and string fields, and the
// fields' sizes. Objects build their units from these, and the receiver
// reads units by them, so both sides agree by construction.
#pragma once
#include <cstddef>

#include "base/MessageRecord.h"

// Two corners as page fractions: creation of lines, boxes, images and text.
struct CornerFields {
  static constexpr size_t kX1 = 36, kY1 = 40, kX2 = 44, kY2 = 48;
};

// Creation of a line.
struct LineFields : CornerFields {
  static constexpr size_t kColour = 52, kStyle = 56, kWidth = 60, kArrowStyle = 64;
  static constexpr size_t kEnd = 68;
};

// Creation of rectangles and ellipses: filled ones end after the colour;
// outlined ones carry style and width. A filled box's Encode repeats the
// colour at 64, in a unit of kFilledLength.
struct BoxFields : CornerFields {
  static constexpr size_t kColour = 52, kStyle = 56, kWidth = 60;
  static constexpr size_t kFilledEnd = 56, kOutlineEnd = 64;
  static constexpr size_t kFilledColourAgain = 64, kFilledLength = 68;
};

// Creation of freehand strokes, polylines and filled polygons: their
// segments are other objects, numbered first to last.
struct StrokeFields {
  static constexpr size_t kColour = 36, kStyle = 40, kWidth = 44, kFirst = 48, kLast = 52;
  static constexpr size_t kExtra = 56;  // a word that only some codes carry
  static constexpr size_t kEnd = 56;
};

// Creation of a group: the member count, then the numbers 8 bytes apart.
struct GroupFields {
  static constexpr size_t kFlagA = 36, kFlagB = 40, kCount = 44;
  static constexpr size_t kMembers = 52, kMemberStride = 8;
};

// Creation of an image.
struct ImageFields : CornerFields {
  static constexpr size_t kFormat = 52, kName = 56, kNameField = 64;
  static constexpr size_t kWordA = 120, kWordB = 124, kLength = 128;
};

// Creation of a text run.
struct TextFields : CornerFields {
  static constexpr size_t kTextNumber = 52, kLine = 56, kColour = 60;
  static constexpr size_t kFont = 64, kFontField = 64, kSize = 132;
  static constexpr size_t kEnd = 136, kLength = 140;
};

// Creation of a formula.
struct FormulaFields {
  static constexpr size_t kX = 36, kY = 40, kSource = 44, kSourceField = 4000;
  static constexpr size_t kColour = 4044, kFont = 4048, kFontField = 64, kSize = 4116;
  static constexpr size_t kEnd = 4120, kLength = 4124;
};

// The telepointer: its place, as a creation unit and as a datagram.
struct PointerFields {
  static constexpr size_t kX = 36, kY = 40, kLength = 44;
};

// A character put into a text run.
struct CharFields {
  static constexpr size_t kCharacter = 44, kIndex = 48, kLength = 52;
};

// Units that name a file: a document, or a file of pages with its
// background colour; an application.
struct FileFields {
  static constexpr size_t kName = MSG_CODE, kNameField = 32, kBackground = MSG_CODE + 32;
};
struct ApplicationFields {
  static constexpr size_t kName = MSG_CODE, kNameField = 64, kLength = 88;
};

// Changes of an object: one value, a new place, or a font name to the end.
struct ChangeFields {
  static constexpr size_t kValue = 36, kX = 36, kY = 40, kFont = 36;
  static constexpr size_t kEnd = 40, kMoveEnd = 44;
};
// A text run's tail replaced from a character on: the tail to the end.
struct TailFields {
  static constexpr size_t kTextNumber = 40, kFrom = 44, kTail = 48;
};
// Points appended to a point list: the byte length, then the floats.
struct PointsFields {
  static constexpr size_t kWordA = 36, kWordB = 40, kByteLength = 44, kData = 48;
};
// An object copied to a new number and place.
struct DuplicateFields {
  static constexpr size_t kX = 36, kY = 40, kNewNumber = 44, kEnd = 48;
};
