#include "receiver/HeldUnits.h"

#include <cstdio>
#include <utility>

namespace {
// What a held unit costs besides its bytes: its vector and deque slot.
constexpr size_t kUnitOverhead = 64;
}  // namespace

HeldUnits TheHeldUnits(64u << 20);

HeldUnits::HeldUnits(size_t limit) : limit_(limit) {}

void HeldUnits::Begin() { holding_ = true; }

void HeldUnits::Hold(const unsigned char* data, size_t length) {
  const size_t cost = length + kUnitOverhead;
  // Once one is dropped, so are all after it: the held ones stay a run
  // without gaps.
  if (dropped_ || cost > limit_ - bytes_ || cost < length) {
    if (!dropped_)
      std::fprintf(stderr,
                   "tavo: %zu bytes of data units wait for the template question; further "
                   "units are dropped\n",
                   bytes_);
    dropped_ = true;
    return;
  }
  units_.emplace_back(data, data + length);
  bytes_ += cost;
}

void HeldUnits::Finish(void (*dispatch)(const unsigned char* data, size_t length)) {
  holding_ = false;
  dropped_ = false;
  // An insertion dispatched from the queue ends here: the loop below goes
  // on with what it held, so a run of insertions never nests deeper.
  if (draining_) return;
  draining_ = true;
  while (!units_.empty()) {
    std::vector<unsigned char> unit = std::move(units_.front());
    units_.pop_front();
    bytes_ -= unit.size() + kUnitOverhead;
    holding_ = false;
    dispatch(unit.data(), unit.size());
  }
  draining_ = false;
  holding_ = false;
}
