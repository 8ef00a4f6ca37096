#include "receiver/ObjectLife.h"

#include <unordered_set>

#include "document/DisplayList.h"
#include "document/GroupMembers.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "objects/GroupMembership.h"
#include "objects/GroupObject.h"
#include "objects/TavoPointer.h"
#include "receiver/DeletedList.h"

namespace {

using Dying = std::unordered_set<const DrawObject*>;

bool IsDying(const GroupObject* group, void* dying) {
  return static_cast<Dying*>(dying)->count(static_cast<const DrawObject*>(group)) != 0;
}

// Held by anything but the groups that are dying with it.
bool HeldBesides(const TavoPageList* doc, const DrawObject* object, Dying* dying) {
  if (object->selection.Watched()) return true;  // a layer, wherever it lies
  if (doc && object == static_cast<const DrawObject*>(doc->pointer)) return true;
  if (HeldByGroup(object, dying ? IsDying : nullptr, dying)) return true;
  if (object->templated) return true;
  return TheDeletedList.Holds(object);
}

}  // namespace

bool ObjectHeld(const TavoPageList* doc, const DrawObject* object) {
  return HeldBesides(doc, object, nullptr);
}

void DestroyUnheld(TavoPage* page, const TavoPageList* doc,
                   const std::vector<DrawObject*>& objects) {
  Dying dying;
  std::vector<DrawObject*> doomed;
  auto judge = [&](DrawObject* object) {
    if (!dying.count(object) && !HeldBesides(doc, object, &dying)) {
      dying.insert(object);
      doomed.push_back(object);
    }
  };
  for (DrawObject* object : objects) judge(object);
  // A member is judged again as each group holding it goes: once the last
  // of them is dying, nothing else may hold it.
  for (size_t i = 0; i < doomed.size(); ++i)
    if (DrawObject* const* members = GroupMembers(doomed[i]))
      for (; *members; ++members) judge(*members);
  page->displayList->Discard(doomed);
}
