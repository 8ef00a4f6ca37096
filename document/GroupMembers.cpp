#include "document/GroupMembers.h"

#include "objects/DrawObject.h"

#if __has_include("objects/GroupObject.h")
#include "objects/GroupObject.h"
static DrawObject* const* MembersOfGroupObject(DrawObject* group) {
  return static_cast<GroupObject*>(group)->members;
}
static GroupMembersReader reader = MembersOfGroupObject;
#else
// Until the group class exists no object has members.
static GroupMembersReader reader = nullptr;
#endif

void SetGroupMembersReader(GroupMembersReader newReader) { reader = newReader; }

DrawObject* const* GroupMembers(DrawObject* object) {
  if (!object || !reader || object->GetType() != TYPE_GROUP) return nullptr;
  return reader(object);
}
