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
