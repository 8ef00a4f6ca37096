/*
 * Reads a group's members through a swappable reader and builds ordered teardown and member
 * collection on it. DestroyGroupsFirst merges duplicates, then counts for each object how many
 * doomed groups hold it. It deletes an object only when that count is zero, and each deletion
 * lowers its members' counts. DestroyWithMembers first adds all nested members to the list.
 * CollectUnder walks groups with an explicit stack, following only the members the predicate
 * accepts.
 */
#include "document/GroupMembers.h"

#include <vector>
#include <unordered_map>

#include "objects/DrawObject.h"
#include "objects/GroupObject.h"
#include "objects/WrittenElements.h"

static DrawObject* const* MembersOfGroupObject(DrawObject* group) {
  return static_cast<GroupObject*>(group)->members;
}
GroupMembersReader TheGroupMembersReader = MembersOfGroupObject;

DrawObject* const* GroupMembers(DrawObject* object) {
  // The type is checked first because the default reader casts to GroupObject.
  if (!object || !TheGroupMembersReader || object->GetType() != TYPE_GROUP) return nullptr;
  return TheGroupMembersReader(object);
}

void DestroyGroupsFirst(const std::vector<DrawObject*>& doomed) {
  std::unordered_map<DrawObject*, int> groupsHolding;  // object -> doomed groups holding it
  groupsHolding.reserve(doomed.size());
  std::vector<DrawObject*> order;
  for (DrawObject* object : doomed)
    if (groupsHolding.emplace(object, 0).second) order.push_back(object);
  for (DrawObject* object : order)
    if (DrawObject* const* members = GroupMembers(object))
      for (; *members; ++members) {
        auto it = groupsHolding.find(*members);
        if (it != groupsHolding.end()) ++it->second;
      }
  std::vector<DrawObject*> ready;
  // Filled in reverse so that ready.back() yields free objects in the given order: order A, B,
  // both free, gives ready [B, A], and A is deleted first.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (groupsHolding[*it] == 0) ready.push_back(*it);
  while (!ready.empty()) {
    DrawObject* object = ready.back();
    ready.pop_back();
    // Members are read before the delete, while the group's array still exists.
    std::vector<DrawObject*> released;
    if (DrawObject* const* members = GroupMembers(object))
      for (; *members; ++members)
        if (groupsHolding.count(*members)) released.push_back(*members);
    delete object;
    for (auto it = released.rbegin(); it != released.rend(); ++it)
      if (--groupsHolding[*it] == 0) ready.push_back(*it);
  }
}

void DestroyWithMembers(std::vector<DrawObject*> doomed) {
  // An index is used, not iterators: push_back may reallocate, and appended members are scanned in
  // turn, so nested members join as well.
  for (size_t i = 0; i < doomed.size(); i++)
    if (DrawObject* const* members = GroupMembers(doomed[i]))
      for (; *members; ++members) doomed.push_back(*members);
  DestroyGroupsFirst(doomed);
}

namespace {
template <class Follows>
void CollectUnder(DrawObject* object, std::unordered_set<DrawObject*>* found, Follows follows) {
  std::vector<DrawObject*> pending{object};
  while (!pending.empty()) {
    DrawObject* holder = pending.back();
    DrawObject* const* members = GroupMembers(holder);
    pending.pop_back();
    // A member already found is not pushed again, so shared members are walked once.
    for (; members && *members; ++members)
      if (follows(holder, *members) && found->insert(*members).second) pending.push_back(*members);
  }
}
}  // namespace

void CollectMembersUnder(DrawObject* object, std::unordered_set<DrawObject*>* found) {
  CollectUnder(object, found, [](DrawObject*, DrawObject*) { return true; });
}

void CollectWrittenMembers(DrawObject* object, std::unordered_set<DrawObject*>* found) {
  CollectUnder(object, found, WritesMember);
}
