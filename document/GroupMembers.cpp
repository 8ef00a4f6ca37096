#include "document/GroupMembers.h"

#include <vector>

#include "objects/DrawObject.h"
#include "objects/GroupObject.h"

static DrawObject* const* MembersOfGroupObject(DrawObject* group) {
  return static_cast<GroupObject*>(group)->members;
}
static GroupMembersReader reader = MembersOfGroupObject;

void SetGroupMembersReader(GroupMembersReader newReader) { reader = newReader; }

DrawObject* const* GroupMembers(DrawObject* object) {
  if (!object || !reader || object->GetType() != TYPE_GROUP) return nullptr;
  return reader(object);
}

void CollectMembersUnder(DrawObject* object, std::unordered_set<DrawObject*>* found) {
  std::vector<DrawObject*> pending{object};
  while (!pending.empty()) {
    DrawObject* const* members = GroupMembers(pending.back());
    pending.pop_back();
    for (; members && *members; ++members)
      if (found->insert(*members).second) pending.push_back(*members);
  }
}
