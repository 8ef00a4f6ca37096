#include "objects/PostScriptDash.h"

namespace {
const char* const kDashLines[6] = {
    "[] 0 setdash\n",     "[3 1] 0 setdash\n",     "[4 4] 0 setdash\n",
    "[4 7] 0 setdash\n",  "[3 4 3 1] 0 setdash\n", "[16 4] 0 setdash\n",
};
}  // namespace

void WritePostScriptDash(FILE* out, int linestyle) {
  // The screen draws any other style solid; so must paper, or the previous
  // outline's dash would stay in force.
  std::fputs(kDashLines[linestyle >= 0 && linestyle <= 5 ? linestyle : 0], out);
}
