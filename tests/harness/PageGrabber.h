// The page area of a window or pixmap read back through shared memory, for
// tests that compare what is shown after every unit: a page a step, twice
// over, is too much for the connection otherwise.
#pragma once
#include "tests/harness/ReceiverDrawTest.h"
// After gtest: X defines macros that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Picture {
  std::vector<char> pixels;
  int width = 0, height = 0, stride = 0, depth = 0;
};

class Grabber {
 public:
  explicit Grabber(Display* display);
  ~Grabber();
  Grabber(const Grabber&) = delete;
  Grabber& operator=(const Grabber&) = delete;
  // The pixels of the drawable's page area; empty when they cannot be read.
  Picture Grab(Drawable drawable);
  // FNV-1a over the page area's pixels; 0 when they cannot be read.
  uint64_t HashOf(Drawable drawable);

 private:
  bool Read(Drawable drawable);

  Display* display_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool attached_ = false;
};

// How many pixels differ and the first of them, for a failure's message.
std::string FirstDifference(const Picture& a, const Picture& b);

// A test on the receiver's drawing area that reads pages back.
class GrabbingDrawTest : public ReceiverDrawTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<Grabber> grabber_;
};
