/*
 * Turns two timed workloads into comparable figures. TimePairs runs kPairRounds rounds of A B B A
 * and passes the times to FiguresOf, which reduces them to a median per side and the spread of the
 * per-round ratios. ResidentBytes reads this process's memory from procfs.
 */
#include "bench/PairedTiming.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Sorts its own copy; an even count averages the middle two, so {3, 1, 2, 4} gives 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

PairedFigures TimePairs(const std::function<double()>& a, const std::function<double()>& b) {
  std::vector<double> as, bs;
  for (int i = 0; i < kPairRounds; ++i) {
    // Separate declarators are evaluated in order, so the calls run A, B, B, A.
    double a1 = a(), b1 = b(), b2 = b(), a2 = a();
    as.push_back(a1);
    as.push_back(a2);
    bs.push_back(b1);
    bs.push_back(b2);
  }
  return FiguresOf(as, bs);
}

PairedFigures FiguresOf(const std::vector<double>& as, const std::vector<double>& bs) {
  std::vector<double> ratios;
  // One ratio per round, (a1 + a2) / (b1 + b2): as 2, 4 and bs 1, 3 give 1.5. Stops at the shorter
  // vector; an odd last value is ignored.
  for (size_t i = 0; i + 1 < as.size() && i + 1 < bs.size(); i += 2)
    ratios.push_back((as[i] + as[i + 1]) / (bs[i] + bs[i + 1]));
  if (ratios.empty()) return PairedFigures{0, 0, 0};
  PairedFigures f{Median(as), Median(bs), 0};
  double median = Median(ratios);
  // Ratios 1.0, 1.2, 1.5 have median 1.2 and spread max(0.17, 0, 0.25) = 0.25.
  for (double r : ratios) f.spread = std::max(f.spread, std::fabs(r - median) / median);
  return f;
}

long ResidentBytes() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long size = 0, resident = 0;
  int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  // The second statm field counts resident pages, so it is multiplied by the page size.
  return read == 2 ? resident * sysconf(_SC_PAGESIZE) : 0;
}
