// Data units of the benchmark, as a presenter sends them, all on page 0.
#pragma once
#include <X11/Xlib.h>
#include <vector>

#include "base/MessageRecord.h"

MessageRecord LineUnit(int number, int x1, int y1, int x2, int y2, int colour, int width);
MessageRecord RectUnit(int number, int x, int y, int w, int h, int colour);
MessageRecord EllipseUnit(int number, int x, int y, int w, int h, int colour);
MessageRecord ColourUnit(int number, int colour);
MessageRecord MoveUnit(int number, int dx, int dy);
MessageRecord RaiseUnit(int number);
MessageRecord LowerUnit(int number);
MessageRecord DeleteUnit(int number);
MessageRecord GroupUnit(int number, const std::vector<int>& members);
MessageRecord TextUnit(int number, int textNumber, int x, int y);
MessageRecord CharUnit(int itemNumber, char character, int position);
MessageRecord FreeHandUnit(int number, int first, int last);
// Points appended to object number, as page pixels.
MessageRecord PointsUnit(int number, const std::vector<XPoint>& points);
MessageRecord DocumentUnit(const char* name);

// Hands the unit to the dispatcher as the transport does: a copy, freed after.
void Dispatch(const MessageRecord& unit);
