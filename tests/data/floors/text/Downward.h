#include "base/Zoom.h"
#include "objects/Line.h"
