// A seeded stream of data units for soaking the receiver: every kind and
// code a presenter sends, well-formed as its encoders write them, and about
// a third of them mutated (cut short, lengthened, bytes flipped, fields set
// to extreme values, strings without their NUL). Point lists come after the
// lines they are made of, and characters after their text run. Now and then
// a group's life comes whole and unmutated: groups with a nested group and a
// text, a copy, a stroke over the copy's number, and a document that
// replaces the page's. The same seed and names give the same stream on
// every machine.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "tools/unitmix/SeededRandom.h"
#include "tools/wbsend/DataUnit.h"

// Files the units name, relative to the receiver's working directory; the
// stream adds names that must never be read ("../", absolute, missing).
struct UnitMixFiles {
  std::vector<std::string> documents;     // kinds 1 and 2
  std::vector<std::string> images;        // kind 3 code 11
  std::vector<std::string> applications;  // kind 31
};

using UnitBytes = std::vector<uint8_t>;

class UnitMix {
 public:
  UnitMix(uint64_t seed, UnitMixFiles files);

  UnitBytes Next();
  // A telepointer datagram, now and then a mutated one.
  UnitBytes Pointer();

  // Each kind and each code of it that the stream makes, for a test of its
  // coverage: kind * 1000 + code (the code is 0 for kinds without one).
  static std::vector<int> KindsAndCodes();

 private:
  void Queue();
  void QueueObject();
  void QueuePointList(int code);
  void QueueText();
  void QueueGroupCopy();
  DataUnit Change();
  DataUnit PageCommand();
  DataUnit FileUnit(int kind);
  DataUnit Header(size_t length, int kind, int number, int code, int page);
  UnitBytes Mutate(UnitBytes bytes);

  int Page() { return random_.Between(0, 3); }
  int Number() { return random_.Between(1, 48); }
  int Colour() { return random_.Chance(95) ? random_.Between(0, 23) : random_.Between(-3, 40); }
  float Fraction() { return random_.Real(-0.05f, 1.05f); }
  std::string Font();
  std::string Name(const std::vector<std::string>& files);
  std::string Text(size_t longest);

  SeededRandom random_;
  UnitMixFiles files_;
  // A unit, and whether it goes out as it is, never mutated.
  struct Queued {
    Queued(UnitBytes unit, bool whole = false) : bytes(std::move(unit)), whole(whole) {}
    UnitBytes bytes;
    bool whole;
  };
  std::deque<Queued> queued_;
  int next_number_ = 1000;  // numbers of the lines that point lists take
};
