#include "objects/DrawObject.h"
#include "receiver/Globals.h"
