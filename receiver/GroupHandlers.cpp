#include "receiver/GroupHandlers.h"

#include <unordered_set>
#include <vector>

#include "base/PointerSet.h"
#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "objects/GroupObject.h"
#include "receiver/DeletedList.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"

namespace {

// True when an object numbered n is one of the members or lies under one:
// a group n made of them would hold itself. The members are distinct; what
// lies under the groups among them is looked at once.
bool HoldsNumber(const std::vector<DrawObject*>& members, int n) {
  std::unordered_set<DrawObject*> under;
  for (DrawObject* member : members) {
    if (member->number == n) return true;
    if (GroupMembers(member)) CollectMembersUnder(member, &under);
  }
  for (DrawObject* object : under)
    if (object->number == n) return true;
  return false;
}

// The drawn parts under the objects (groups stand for their members) that
// are hidden now.
std::vector<DrawObject*> HiddenParts(DrawObject* const* objects, size_t count) {
  std::vector<DrawObject*> hidden;
  for (size_t i = 0; i < count; ++i)
    ForEachPart(objects[i], [&hidden](DrawObject* part) {
      if (!part->visible && !GroupMembers(part)) hidden.push_back(part);
      return true;
    });
  return hidden;
}

// Those of the parts that a group unit showed are drawn at once, so that
// the window shows what a whole redraw would; nothing else is repainted.
void DrawShownParts(TavoPage* page, const std::vector<DrawObject*>& parts) {
  bool shown = false;
  for (DrawObject* part : parts)
    if (part->visible) {
      NoteDrawing(page, part);
      shown = true;
    }
  if (shown) RedrawChanged(page);
}

}  // namespace

void CreateGroup(TavoPageList* doc, int p, int n, const int* numbers, int count) {
  TavoPage* page = FindOrCreatePage(doc, p);
  TavoDrawList* layer = page->CurrentLayer();
  if (!layer) return;
  // Each member once, where it is first named.
  std::vector<DrawObject*> members;
  PointerSet named(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    DrawObject* member = FindObject(page, numbers[i]);
    if (member && named.Insert(member)) members.push_back(member);
  }
  if (HoldsNumber(members, n)) return;
  // The group shows every member but what a deletion of its own hides, and
  // its members stay where they are: only what was hidden draws anew.
  std::vector<DrawObject*> hidden = HiddenParts(members.data(), members.size());
  GroupObject* group = new GroupObject(members.data(), static_cast<int>(members.size()), n);
  // The group has marked its members -1: only other marked objects go.
  NoteSelected(page);
  page->DeleteSelected();
  page->AddObject(layer, group);
  DrawShownParts(page, hidden);
}

void DissolveGroup(TavoPageList* doc, int p, int n) {
  TavoPage* page = FindOrCreatePage(doc, p);
  TavoDrawList* layer = page->CurrentLayer();
  DrawObject* found = FindObject(page, n);
  GroupObject* group = found && found->GetType() == TYPE_GROUP ? dynamic_cast<GroupObject*>(found)
                                                               : nullptr;
  if (!group || !layer) return;
  std::vector<DrawObject*> hidden =
      HiddenParts(group->members, static_cast<size_t>(group->count));
  NoteObject(page, group);
  group->Hide();
  // A member that a deletion of its own hides stays hidden, and out of the
  // layer: its undo puts it back where it was. A group unit left its
  // members in the layer, a file's group holds them alone: each goes into
  // the layer once.
  for (int i = 0; i < group->count && group->members[i]; ++i) {
    DrawObject* member = group->members[i];
    if (member->deleted) continue;
    member->Show();
    if (member->selection.NodesIn(layer) == 0) layer->Add(member);
  }
  group->selection = 0;
  NoteObject(page, group);
  TheDeletedList.Append(layer, group);
  layer->Remove(group);
  DrawShownParts(page, hidden);
}
