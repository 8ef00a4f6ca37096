// Reader of the image elements (IMAGE, and BIMAGE read the same way).
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "document/ElementReaders.h"
#include "objects/ImageObj.h"

namespace {

// Whether the file can be opened for reading; without blocking on a FIFO
// or taking a terminal, since the name comes from a file.
bool Readable(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

// A missing image file is reported, and the object made all the same: it
// shows no image.
DrawObject* ReadImage(const ElementReading& e, const char* directory) {
  std::string path = directory ? directory : "";
  const char* name = e.Text("fname");
  path += name ? name : "";
  if (!Readable(path)) fprintf(stderr, "Warning: imagefile %s not found!\n", path.c_str());
  return e.Placed(new ImageObj(path.c_str(), e.Int("x"), e.BoxY(), -1, e.Int("width"),
                               e.Int("height"), 1.0f));
}
