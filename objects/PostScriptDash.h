// The dash line that an outline's PostScript fragment starts with.
#pragma once
#include <cstdio>

// "[...] 0 setdash" for line styles 0 to 5; the solid "[] 0 setdash" for
// any other style.
void WritePostScriptDash(FILE* out, int linestyle);
