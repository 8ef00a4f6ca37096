#include "objects/GroupMembership.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "objects/GroupObject.h"

namespace {
using Registry = std::unordered_map<DrawObject*, std::vector<GroupObject*>>;

// Never destroyed, so that objects destroyed at exit can still ask it.
Registry& Groups() {
  static Registry* registry = new Registry;
  return *registry;
}
}  // namespace

void AddGroupMember(DrawObject* member, GroupObject* group) { Groups()[member].push_back(group); }

void RemoveGroupMember(DrawObject* member, GroupObject* group) {
  Registry& groups = Groups();
  auto it = groups.find(member);
  if (it == groups.end()) return;
  std::vector<GroupObject*>& holders = it->second;
  auto found = std::find(holders.begin(), holders.end(), group);
  if (found != holders.end()) holders.erase(found);
  if (holders.empty()) groups.erase(it);
}

void ForgetGroupMember(DrawObject* member) {
  Registry& groups = Groups();
  if (groups.empty()) return;
  auto it = groups.find(member);
  if (it == groups.end()) return;
  std::vector<GroupObject*> holders = std::move(it->second);
  groups.erase(it);
  for (GroupObject* group : holders) group->DropMember(member);
}
