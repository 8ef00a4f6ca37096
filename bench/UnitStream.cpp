/*
 * Builds the benchmark's units and sends them at a steady rate. RectUnit writes a square's corners
 * as fractions of 1280 by 1024 and its colour into a DataUnit. GridUnits places one square per
 * grid cell and ends with the marker. SendPaced times each send against the monotonic clock that
 * Now reads.
 */
#include "bench/UnitStream.h"

#include <time.h>

#include "tools/wbsend/DataUnit.h"

namespace {

std::vector<uint8_t> RectUnit(int number, int x, int y, int side, int colour) {
  DataUnit unit(68);
  unit.Header(3, number, 2, 0)
      .Float(36, static_cast<float>(x) / 1280.0f)
      .Float(40, static_cast<float>(y) / 1024.0f)
      .Float(44, static_cast<float>(x + side) / 1280.0f)
      .Float(48, static_cast<float>(y + side) / 1024.0f)
      .Word(52, colour)
      .Word(64, colour);
  return unit.bytes();
}

}  // namespace

std::vector<std::vector<uint8_t>> GridUnits(const GridArea& grid, int count, int first,
                                            int colour) {
  std::vector<std::vector<uint8_t>> units;
  // One slot more than count, for the marker pushed after the loop.
  units.reserve(static_cast<size_t>(count) + 1);
  for (int i = 0; i < count; ++i)
    units.push_back(RectUnit(first + i, grid.CellX(i), grid.CellY(i), grid.size, colour));
  units.push_back(MarkerUnit(first + count, colour));
  return units;
}

std::vector<uint8_t> ShowPageUnit(int page) {
  DataUnit unit(28);
  unit.Header(12, page, 21, 0);  // go to the page numbered in the number field
  return unit.bytes();
}

std::vector<uint8_t> MarkerUnit(int number, int colour) {
  return RectUnit(number, kMarkerX, kMarkerY, kMarkerSide, colour);
}

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SendPaced(GroupSender& sender, const std::vector<std::vector<uint8_t>>& units,
                 double rate) {
  double start = Now();
  for (size_t i = 0; i < units.size(); ++i) {
    // Unit i is due i/rate seconds after start, so unit 0 goes at once; at rate 1000, unit 5 is
    // due 5 ms in.
    double due = start + static_cast<double>(i) / rate;
    double ahead = due - Now();
    // Sleep when well ahead; spin the last stretch, which a sleep overshoots.
    if (ahead > 0.0005) {
      // Wakes 0.2 ms before the due time, leaving the spin below to finish exactly.
      timespec pause{0, static_cast<long>((ahead - 0.0002) * 1e9)};
      nanosleep(&pause, nullptr);
    }
    while (Now() < due) {
    }
    sender.SendUnit(units[i]);
  }
  // Read after the last send, so it includes that send's own time.
  return Now();
}
