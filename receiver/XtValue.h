// Pixels and other unsigned values as the argument of an Xt resource list.
#pragma once
#include <X11/Intrinsic.h>

inline XtArgVal Val(unsigned long value) { return static_cast<XtArgVal>(value); }
