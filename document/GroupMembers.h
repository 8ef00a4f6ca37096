// What the document model needs of a group (type code 200): its members.
// A group does not own them; they stay in the page's display list, and the
// members of a group built from a data unit stay in its layer as well.
#pragma once
#include <unordered_set>
#include <vector>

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

// Destroys each object once. A group's destructor touches its members, so
// every group goes before the members that are destroyed with it.
void DestroyGroupsFirst(const std::vector<DrawObject*>& doomed);
