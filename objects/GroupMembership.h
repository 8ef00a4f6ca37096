// Which groups hold an object, so that an object destroyed while a group
// still holds it leaves that group first and the group never touches it
// again.
#pragma once

class DrawObject;
class GroupObject;

void AddGroupMember(DrawObject* member, GroupObject* group);
// One entry of the member in that group's list goes.
void RemoveGroupMember(DrawObject* member, GroupObject* group);
// Called as any drawing object is destroyed: every group holding it lets go.
void ForgetGroupMember(DrawObject* member);
// Whether any group holds the object; `except`, when given, is a group that
// does not count (one being destroyed).
bool HeldByGroup(const DrawObject* member, bool (*except)(const GroupObject*, void*) = nullptr,
                 void* context = nullptr);

// Whether the object is hidden by a deletion: its own (DrawObject::deleted),
// or that of a hidden group holding it, directly or through further hidden
// groups. Showing a group or an overlay page leaves such an object hidden,
// and a document writes none that is hidden.
bool DeletionHides(const DrawObject* object);
