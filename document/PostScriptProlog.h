// The head of every PostScript file of a document: colour procedures, the
// font re-encoding that text fragments use, and the paper size.
#pragma once
#include <cstdio>

// Writes the prologue and sets PaperHeight, PaperWidth and Landscape from
// the document size.
void WritePostScriptProlog(FILE* out);
