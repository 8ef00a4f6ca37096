/*
 * Fixed name lists, some repeated to weigh the draw: small.wb is three of the eleven documents and
 * ok.png two of the nine images.
 */
#include "tools/unitmix/SoakFiles.h"

UnitMixFiles SoakFileNames() {
  UnitMixFiles files;
  files.documents = {"small.wb", "small.wb", "small.wb",  "pages.wb", "fifo.wb", "escape.wb",
                     "long.wb",  "empty.wb", "broken.wb", "dir.wb",   "ok.png"};
  files.images = {"ok.png",   "ok.png",     "cut.png",  "bomb.png", "huge.png",
                  "fifo.png", "escape.png", "small.wb", "dir.wb"};
  files.applications = {"quick", "nap", "small.wb", "fifo.wb", "missing"};
  return files;
}
