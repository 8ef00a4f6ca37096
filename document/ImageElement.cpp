// Reader of the image elements.
#include "document/ElementReaders.h"

// Images are made once their class exists.
DrawObject* ReadImage(const ElementReading&, const char*) { return nullptr; }
