#include <Xm/Xm.h>
#include "receiver/Globals.h"
