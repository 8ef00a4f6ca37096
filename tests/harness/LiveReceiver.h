// A fixture for a presenter's live session: the real program with the
// daemon stand-in logged on to a group, a sender for that group, and the
// drawing area read back from the window.
#pragma once
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/harness/Child.h"
#include "tools/wbsend/DataUnit.h"
#include "tools/wbsend/GroupSender.h"

// Page pixels as the fractions that units carry.
inline float Fx(int px) { return static_cast<float>(px) / 1280.0f; }
inline float Fy(int py) { return static_cast<float>(py) / 1024.0f; }

// Kind 3 code 2: a filled rectangle of the colour between two corners, in
// page pixels.
DataUnit FilledRectDataUnit(int page, int n, int colour, int x1, int y1, int x2, int y2);
// A unit of a kind that names a file (1: load the document, 2: insert its
// pages).
DataUnit FileDataUnit(int kind, const char* name);
// Kind 3 code 11: the image file shown in the box between two corners.
DataUnit ImageDataUnit(int page, int n, const char* name, int x1, int y1, int x2, int y2);

// Clicks the Quit button of the receiver's window (the 60 x 35 child at
// the form's origin).
void ClickQuitButton(Display* display, Window shell);
// Waits until the window's pixel at (x, y) is the expected one.
bool WaitPixelAt(Display* display, Window area, int x, int y, unsigned long pixel,
                 int timeout_ms);

class LiveReceiverTest : public ::testing::Test {
 protected:
  // Starts tavo in dir (made by the caller, who may put files into it)
  // on the group, with the extra "NAME=value" settings, and waits until the
  // daemon has joined and the window is up.
  void Launch(const char* group, int port, const std::vector<std::string>& env = {});
  void TearDown() override;

  void Send(const DataUnit& unit) { ASSERT_TRUE(sender.SendUnit(unit.bytes())); }
  // A telepointer datagram with its tip at page pixel (x, y).
  void Pointer(int kind, int code, int x, int y);
  // Red pixels of the telepointer's 32 x 32 area for a tip at (x, y).
  int PointerPixels(int x, int y);
  bool WaitPointerPixels(int x, int y, bool shown);
  // Clicks the Quit button.
  void ClickQuit();
  // Waits until the window's pixel at (x, y) is the expected one.
  bool WaitPixel(int x, int y, unsigned long pixel, int timeout_ms = 5000);
  // Types the text into the Zoom field as a user would, until the pixel at
  // (x, y) shows that the page was drawn at the new zoom.
  bool TypeZoom(const std::string& typed, int x, int y, unsigned long pixel);

  Display* display = nullptr;
  ChildProcess tavo;
  GroupSender sender;
  std::string dir, log;
  Window shell = 0, area = 0;
  unsigned long white = 0, blue = 0, red = 0, yellow = 0;
};
