// A private Xvfb for a test binary: 24-bit TrueColor, large enough for the
// whole main window, with the X fonts of the font packages.
#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>

class XvfbServer {
 public:
  XvfbServer() = default;
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server on a free display; returns false when it fails.
  bool Start(int width = 1600, int height = 1300);
  void Stop();
  const std::string& name() const { return name_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// The binary's shared server, started on first use; DISPLAY is set to it so
// that child processes find it. Stopped at exit.
const std::string& TestDisplayName();
// A fresh connection to the shared server (the caller closes it).
Display* OpenTestDisplay();
