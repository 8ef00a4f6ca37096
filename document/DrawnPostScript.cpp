#include "document/DrawnPostScript.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "document/GroupMembers.h"
#include "objects/DrawObject.h"

void WriteDrawnPostScript(DrawObject* object, FILE* out) {
  // An explicit stack: groups from data units nest without a depth limit.
  std::vector<DrawObject*> pending{object};
  std::unordered_set<DrawObject*> entered;
  while (!pending.empty()) {
    DrawObject* next = pending.back();
    pending.pop_back();
    DrawObject* const* members = GroupMembers(next);
    if (!members) {
      next->WritePostScript(out);
      continue;
    }
    if (!entered.insert(next).second) continue;  // a group inside itself
    const size_t at = pending.size();
    for (; *members; ++members) pending.push_back(*members);
    std::reverse(pending.begin() + static_cast<long>(at), pending.end());
  }
}
