#include "objects/GroupMembership.h"

#include <algorithm>
#include <unordered_set>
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

bool HeldByGroup(const DrawObject* member, bool (*except)(const GroupObject*, void*),
                 void* context) {
  Registry& groups = Groups();
  auto it = groups.find(const_cast<DrawObject*>(member));
  if (it == groups.end()) return false;
  for (const GroupObject* group : it->second)
    if (!except || !except(group, context)) return true;
  return false;
}

bool DeletionHides(const DrawObject* object) {
  if (object->deleted) return true;
  Registry& groups = Groups();
  if (groups.empty()) return false;
  // Up through the hidden groups that hold it; a shown group hides nothing.
  std::vector<const DrawObject*> todo{object};
  std::unordered_set<const DrawObject*> seen{object};
  while (!todo.empty()) {
    const DrawObject* held = todo.back();
    todo.pop_back();
    auto it = groups.find(const_cast<DrawObject*>(held));
    if (it == groups.end()) continue;
    for (const GroupObject* group : it->second) {
      if (group->visible || !seen.insert(group).second) continue;
      if (group->deleted) return true;
      todo.push_back(group);
    }
  }
  return false;
}
