// What the document model needs of a group (type code 200): its members.
// A group does not own them; they stay in the page's display list, and the
// members of a group built from a data unit stay in its layer as well.
#pragma once
#include <unordered_set>
#include <vector>

#include "base/PointerSet.h"

class DrawObject;

// The members of a group as its null-terminated array; null for any object
// that is not a group.
DrawObject* const* GroupMembers(DrawObject* object);

// How the members are read from a group: the group class's own by default.
// Like the dispatcher's table, a test may swap it for stand-in groups.
using GroupMembersReader = DrawObject* const* (*)(DrawObject* group);
extern GroupMembersReader TheGroupMembersReader;

// Adds to the set every object under the object's groups, nested ones
// included (not the object itself); each is visited once.
void CollectMembersUnder(DrawObject* object, std::unordered_set<DrawObject*>* found);
// The same for the members that the groups write to a file: none under a
// member deleted after its group was made.
void CollectWrittenMembers(DrawObject* object, std::unordered_set<DrawObject*>* found);

// Visits the object and every distinct object under its groups, nested
// ones included, with an explicit stack (groups from data units nest
// without a depth limit); stops as soon as visit returns false. A member
// that several groups share is visited once.
template <class Visit>
bool ForEachPart(DrawObject* object, Visit visit) {
  if (!visit(object)) return false;
  if (!GroupMembers(object)) return true;  // most objects: no set to build
  PointerSet seen;
  seen.Insert(object);
  std::vector<DrawObject*> todo{object};
  while (!todo.empty()) {
    DrawObject* const* members = GroupMembers(todo.back());
    todo.pop_back();
    for (; members && *members; ++members) {
      if (!seen.Insert(*members)) continue;
      if (!visit(*members)) return false;
      todo.push_back(*members);
    }
  }
  return true;
}

// Destroys each object once. A group's destructor touches its members, so
// every group goes before the members that are destroyed with it.
void DestroyGroupsFirst(const std::vector<DrawObject*>& doomed);
// Destroys the objects and every member of their groups, nested ones
// included, each once and every group before its members.
void DestroyWithMembers(std::vector<DrawObject*> doomed);
