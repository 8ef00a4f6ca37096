// PostScript of an object as drawing it shows it.
#pragma once
#include <cstdio>

class DrawObject;

// A group's own fragment is empty, but drawing it draws its members: so a
// group prints every member under it (nested groups included), in member
// order; any other object prints its own fragment.
void WriteDrawnPostScript(DrawObject* object, FILE* out);
