// The working directory of a soak run, with the files of
// tools/unitmix/SoakFiles.h: well-formed documents, images and programs,
// and the hostile ones. What the symlinks reach lies in a directory
// beside it: outside/escape.wb fills (100, 100) to (400, 300) of its page
// with magenta, and outside/escape.png is magenta all over.
#pragma once
#include <string>

struct SoakDirectory {
  std::string dir, outside;
};

// Empty dir and outside when the files could not be made.
SoakDirectory MakeSoakDirectory(const std::string& tag);
