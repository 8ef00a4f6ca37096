// The files of a soak run's working directory, by role: well-formed ones,
// and hostile ones (a FIFO, symlinks that leave the directory, a truncated
// image, images whose headers claim huge sizes, a document of one 1-MiB
// text line, an empty file, a directory).
#pragma once
#include "tools/unitmix/UnitMix.h"

UnitMixFiles SoakFileNames();
