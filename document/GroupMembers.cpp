#include "document/GroupMembers.h"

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
