// Placeholder until the element readers exist: no element gives an object
// yet, so documents read as their containers only.
#include "document/ObjectFactory.h"

DrawObject* CreateObject(TagNode*, int, const char*) { return nullptr; }
