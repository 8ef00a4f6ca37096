// Two workloads timed as interleaved pairs (A B B A, repeated), so that
// both see the same machine and server state; medians of each side.
#pragma once
#include <functional>
#include <vector>

struct PairedFigures {
  double a, b;  // median seconds of one run of each
  double Ratio() const { return b > 0 ? a / b : 0; }
  double spread;  // the largest relative distance of a pair's ratio from the median ratio
};

// Pairs that each comparison runs.
constexpr int kPairRounds = 7;
// Each function returns the seconds of one run; kPairRounds rounds of A B B A.
PairedFigures TimePairs(const std::function<double()>& a, const std::function<double()>& b);
// The same figures of values taken in that order elsewhere: as[2i], bs[2i],
// bs[2i + 1], as[2i + 1] for each round i.
PairedFigures FiguresOf(const std::vector<double>& as, const std::vector<double>& bs);
// The resident memory of this process in bytes.
long ResidentBytes();
