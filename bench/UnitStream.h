// The end-to-end benchmark's traffic: small filled rectangles, one a cell
// of a grid so that the drawn ones can be counted, then a larger marker
// rectangle whose pixel shows that everything before it was drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/wbsend/GroupSender.h"

// The cells tile the page left of the marker without gaps: a rectangle a
// pixel off still covers the middle of its own cell and of no other.
struct GridArea {
  int x = 0, y = 0;          // page pixels of the first cell
  int columns = 295, rows = 256;
  int cell = 4, size = 4;    // cell pitch and rectangle side
  int Cells() const { return columns * rows; }
  int CellX(int i) const { return x + (i % columns) * cell; }
  int CellY(int i) const { return y + (i / columns) * cell; }
};

// Where the marker is drawn and read.
constexpr int kMarkerX = 1200, kMarkerY = 60, kMarkerSide = 40;

// count rectangle units in colour over the first cells of the grid,
// numbered from first, followed by the marker unit (number first + count).
std::vector<std::vector<uint8_t>> GridUnits(const GridArea& grid, int count, int first,
                                            int colour);
// A page command that shows the page whole, as the first change of a
// session does: from then on the receiver indexes every object it draws.
std::vector<uint8_t> ShowPageUnit(int page);
// The marker alone, numbered number.
std::vector<uint8_t> MarkerUnit(int number, int colour);

// Sends the units at the rate (units per second) with the last one at the
// end; the seconds (CLOCK_MONOTONIC) at which the last one left.
double SendPaced(GroupSender& sender, const std::vector<std::vector<uint8_t>>& units,
                 double rate);
double Now();
