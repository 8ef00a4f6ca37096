// Running the real program in a test: its own working directory (with the
// daemon stand-in linked in when it is built), the test's X server, and its
// main window found by title.
#pragma once
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/harness/Child.h"

std::string TavoBinary();
// A fresh working directory with "krt" linked to the stand-in when it exists.
std::string MakeTavoDir(const std::string& tag);
// Starts tavo with the arguments in dir on the test display.
bool StartTavo(ChildProcess& child, const std::string& dir, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {});
// The drawing area (the 1280 x 1024 child) of a main window.
Window DrawingArea(Display* display, Window shell);
