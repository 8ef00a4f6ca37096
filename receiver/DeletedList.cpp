// The deleted objects, kept hidden so that a creation unit can bring them back.
#include "receiver/DeletedList.h"

#include <algorithm>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "objects/DrawObject.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"

DeletedList TheDeletedList;

void DeletedList::Append(TavoDrawList* layer, DrawObject* object) {
  DeletedEntry* entry = new DeletedEntry{layer, object, tail_, nullptr};
  if (tail_)
    tail_->next = entry;
  else
    head = entry;
  tail_ = entry;
  if (epoch_ == TheNumberEpoch) byNumber_[object->number].push_back(entry);
}

void DeletedList::Unlink(DeletedEntry* entry) {
  if (!entry) return;
  Reindex();
  // Only an entry of this list stands under its object's number.
  auto bucket = byNumber_.find(entry->object->number);
  if (bucket == byNumber_.end()) return;
  std::vector<DeletedEntry*>& entries = bucket->second;
  auto at = std::find(entries.begin(), entries.end(), entry);
  if (at == entries.end()) return;
  entries.erase(at);
  if (entries.empty()) byNumber_.erase(bucket);
  DeletedEntry* e = entry;
  if (e->prev)
    e->prev->next = e->next;
  else
    head = e->next;
  if (e->next)
    e->next->prev = e->prev;
  else
    tail_ = e->prev;
  delete e;
}

DeletedEntry* DeletedList::Find(int number) const {
  Reindex();
  auto bucket = byNumber_.find(number);
  return bucket == byNumber_.end() ? nullptr : bucket->second.front();
}

bool DeletedList::Holds(const DrawObject* object) const {
  Reindex();
  auto bucket = byNumber_.find(object->number);
  if (bucket == byNumber_.end()) return false;
  for (const DeletedEntry* entry : bucket->second)
    if (entry->object == object) return true;
  return false;
}

void DeletedList::Reindex() const {
  if (epoch_ == TheNumberEpoch) return;
  byNumber_.clear();
  for (DeletedEntry* e = head; e; e = e->next) byNumber_[e->object->number].push_back(e);
  epoch_ = TheNumberEpoch;
}

void DeletedList::Clear() {
  while (head) {
    DeletedEntry* next = head->next;
    delete head;
    head = next;
  }
  tail_ = nullptr;
  byNumber_.clear();
}

void DeleteObject(TavoPageList* doc, int p, int n) {
  TavoPage* page = FindOrCreatePage(doc, p);
  DrawObject* object = FindObject(page, n);
  // An object that no layer holds directly (a member of a group read from a
  // file, an object of an inactive overlay) stays as it is: undoing an
  // entry without a layer would have nowhere to put it back.
  TavoDrawList* layer = object ? page->LayerOf(object) : nullptr;
  if (layer) {
    NoteObject(page, object);
    object->Hide();
    object->deleted = 1;
    TheDeletedList.Append(layer, object);
    layer->Remove(object);
  }
  RedrawChanged(page);
}

void UndoDeletion(TavoPage* page, DeletedEntry* entry) {
  entry->object->deleted = 0;
  entry->object->Show();
  NoteObject(page, entry->object);
  // Back at the end of its layer; its place in the display list never went.
  entry->layer->Add(entry->object);
  TheDeletedList.Unlink(entry);
  RedrawChanged(page);
}
