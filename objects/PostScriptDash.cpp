#include "objects/PostScriptDash.h"

namespace {
const char* const kDashLines[6] = {
    "[] 0 setdash\n",     "[3 1] 0 setdash\n",     "[4 4] 0 setdash\n",
    "[4 7] 0 setdash\n",  "[3 4 3 1] 0 setdash\n", "[16 4] 0 setdash\n",
};
}  // namespace

void WritePostScriptDash(FILE* out, int linestyle) {
  if (linestyle >= 0 && linestyle <= 5) std::fputs(kDashLines[linestyle], out);
}
