#include <Xm/Xm.h>
#include <X11/Intrinsic.h>
#include "document/TavoPage.h"
