#include "objects/PostScriptDash.h"

#include "objects/DashPatterns.h"

namespace {
// "[3 1] 0 setdash" from the screen's dash list; "[]" for a solid style.
void WriteDashLine(FILE* out, const DashPattern* dash) {
  std::fputc('[', out);
  for (int i = 0; dash && i < dash->length; i++)
    std::fprintf(out, i ? " %d" : "%d", static_cast<int>(dash->dashes[i]));
  std::fputs("] 0 setdash\n", out);
}
}  // namespace

void WritePostScriptDash(FILE* out, int linestyle) {
  // The screen draws any other style solid; so must paper, or the previous
  // outline's dash would stay in force.
  WriteDashLine(out, DashPatternOf(linestyle));
}
