// Data units that arrive while an insertion waits for its template
// question. They are copied and held in arrival order, and dispatched in
// that order once the insertion has finished, so that none of them lands on
// a document or a page that the insertion is still making.
#pragma once
#include <cstddef>
#include <deque>
#include <vector>

class HeldUnits {
 public:
  // At most `limit` bytes held, each unit counted with its bookkeeping.
  explicit HeldUnits(size_t limit);

  bool holding() const { return holding_; }
  size_t count() const { return units_.size(); }

  // From now on DispatchMessage holds what arrives.
  void Begin();
  // Copies the unit to the end of the queue. Past the limit this unit and
  // every later one of the wait are dropped, never one already held; the
  // first drop says so in one line on standard error.
  void Hold(const unsigned char* data, size_t length);
  // Stops holding and hands every held unit, in order, to `dispatch`. A
  // unit that begins another insertion holds again; what arrives then
  // joins the end of the queue, and this loop dispatches it in turn (that
  // insertion's own Finish only stops its holding).
  void Finish(void (*dispatch)(const unsigned char* data, size_t length));

 private:
  std::deque<std::vector<unsigned char>> units_;
  size_t limit_;
  size_t bytes_ = 0;
  bool holding_ = false;
  bool dropped_ = false;
  bool draining_ = false;
};

// The receiver's queue: 64 MiB.
extern HeldUnits TheHeldUnits;
