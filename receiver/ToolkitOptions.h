// The toolkit's standard command-line options (-display, -geometry, -xrm,
// -name, ...), taken out of the arguments wherever they stand before the
// program's own are counted, exactly as the toolkit takes them.
#pragma once
#include <X11/Intrinsic.h>

// The table that both the count and the toolkit's start-up are given.
extern XrmOptionDescRec kToolkitOptions[];
extern const Cardinal kToolkitOptionCount;

// Removes the toolkit's options (and their values) from argv, keeping
// argv[0] and the other arguments in order; argc is updated and argv stays
// null-terminated. Needs no display.
void RemoveToolkitOptions(int* argc, char** argv);
