// The head and the tail of every PostScript file of a document: the
// structuring comments, colour procedures, the font re-encoding that text
// fragments use, and the paper size; the trailer with the page count.
#pragma once
#include <cstdio>

// Writes the prologue and sets PaperHeight, PaperWidth and Landscape from
// the document size.
void WritePostScriptProlog(FILE* out);

// The structuring trailer: the number of pages written and the end of file.
void WritePostScriptTrailer(FILE* out, int pages);
