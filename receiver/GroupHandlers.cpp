#include "receiver/GroupHandlers.h"

#include <vector>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "objects/GroupObject.h"
#include "receiver/DeletedList.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"

void CreateGroup(TavoPageList* doc, int p, int n, const int* numbers, int count) {
  TavoPage* page = FindOrCreatePage(doc, p);
  TavoDrawList* layer = page->CurrentLayer();
  if (!layer) return;
  std::vector<DrawObject*> members;
  for (int i = 0; i < count; ++i) {
    DrawObject* member = FindObject(page, numbers[i]);
    if (!member) continue;
    member->selection = 1;
    members.push_back(member);
  }
  members.push_back(nullptr);
  GroupObject* group = new GroupObject(members.data(), static_cast<int>(members.size()) - 1, n);
  // Nothing is redrawn now; what the group shows or hides is shown at the
  // next redraw.
  NoteObject(page, group);
  // The group has marked its members -1: only other marked objects go.
  NoteSelected(page);
  page->DeleteSelected();
  page->AddObject(layer, group);
}

void DissolveGroup(TavoPageList* doc, int p, int n) {
  TavoPage* page = FindOrCreatePage(doc, p);
  TavoDrawList* layer = page->CurrentLayer();
  DrawObject* found = FindObject(page, n);
  GroupObject* group = found && found->GetType() == TYPE_GROUP ? dynamic_cast<GroupObject*>(found)
                                                               : nullptr;
  if (!group || !layer) return;
  NoteObject(page, group);
  group->Hide();
  for (int i = 0; i < group->count && group->members[i]; ++i) {
    group->members[i]->Show();
    layer->Add(group->members[i]);
  }
  group->selection = 0;
  NoteObject(page, group);
  TheDeletedList.Append(layer, group);
  layer->Remove(group);
}
