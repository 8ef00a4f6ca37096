// A set of pointers kept in one block: walks over the members of large
// groups take no allocation per object, whose cost grows with the heap
// that a large page leaves behind.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class PointerSet {
 public:
  // Room for `expected` pointers before the block grows.
  explicit PointerSet(size_t expected = 0) { Resize(Capacity(expected)); }

  // False when the pointer is held already (null is never held).
  bool Insert(const void* p) {
    if (!p) return false;
    size_t at = Home(p);
    while (slots_[at]) {
      if (slots_[at] == p) return false;
      at = (at + 1) & (slots_.size() - 1);
    }
    slots_[at] = p;
    if (++count_ * 2 > slots_.size()) Resize(slots_.size() * 2);
    return true;
  }

  size_t Size() const { return count_; }

  // The farthest that a held pointer lies from its home slot: how long the
  // longest walk of Insert is. Not kept up, counted when asked.
  size_t LongestProbe() const {
    size_t longest = 0;
    for (size_t at = 0; at < slots_.size(); ++at)
      if (slots_[at])
        longest = std::max(longest, (at - Home(slots_[at])) & (slots_.size() - 1));
    return longest;
  }

 private:
  // A power of two at least twice the count, so that probes stay short.
  static size_t Capacity(size_t expected) {
    size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    return capacity;
  }
  // The top bits of the product, which every bit of the pointer reaches:
  // pointers that differ only far above the block's size still spread.
  size_t Home(const void* p) const {
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Resize(size_t capacity) {
    std::vector<const void*> old;
    old.swap(slots_);
    slots_.assign(capacity, nullptr);
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    count_ = 0;
    for (const void* p : old)
      if (p) Insert(p);
  }

  std::vector<const void*> slots_;
  size_t count_ = 0;
  unsigned shift_ = 64;  // 64 less the bits of the slot count
};
