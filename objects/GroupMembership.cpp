#include "objects/GroupMembership.h"

#include <unordered_set>
#include <unordered_map>
#include <vector>

#include "objects/GroupObject.h"

namespace {
// One entry for each group that holds a member: adding a member allocates
// once, whatever the page around it.
using Registry = std::unordered_multimap<DrawObject*, GroupObject*>;

// Never destroyed, so that objects destroyed at exit can still ask it.
Registry& Groups() {
  static Registry* registry = new Registry;
  return *registry;
}
}  // namespace

void AddGroupMember(DrawObject* member, GroupObject* group) { Groups().emplace(member, group); }

void RemoveGroupMember(DrawObject* member, GroupObject* group) {
  Registry& groups = Groups();
  auto [it, end] = groups.equal_range(member);
  for (; it != end; ++it)
    if (it->second == group) {
      groups.erase(it);
      return;
    }
}

void ForgetGroupMember(DrawObject* member) {
  Registry& groups = Groups();
  if (groups.empty()) return;
  auto [first, end] = groups.equal_range(member);
  if (first == end) return;
  std::vector<GroupObject*> holders;
  for (auto it = first; it != end; ++it) holders.push_back(it->second);
  groups.erase(first, end);
  for (GroupObject* group : holders) group->DropMember(member);
}

bool HeldByGroup(const DrawObject* member, bool (*except)(const GroupObject*, void*),
                 void* context) {
  auto [it, end] = Groups().equal_range(const_cast<DrawObject*>(member));
  for (; it != end; ++it)
    if (!except || !except(it->second, context)) return true;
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
    auto [it, end] = groups.equal_range(const_cast<DrawObject*>(held));
    for (; it != end; ++it) {
      const GroupObject* group = it->second;
      if (group->visible || !seen.insert(group).second) continue;
      if (group->deleted) return true;
      todo.push_back(group);
    }
  }
  return false;
}
