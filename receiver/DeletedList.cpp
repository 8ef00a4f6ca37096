#include "receiver/DeletedList.h"

#include "objects/DrawObject.h"

DeletedList TheDeletedList;

void DeletedList::Append(TavoDrawList* layer, DrawObject* object) {
  DeletedEntry* entry = new DeletedEntry{layer, object, tail_, nullptr};
  if (tail_)
    tail_->next = entry;
  else
    head = entry;
  tail_ = entry;
}

void DeletedList::Unlink(DeletedEntry* entry) {
  DeletedEntry* e = head;
  while (e && e != entry) e = e->next;
  if (!e) return;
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
  for (DeletedEntry* e = head; e; e = e->next)
    if (e->object->number == number) return e;
  return nullptr;
}

void DeletedList::Clear() {
  while (head) {
    DeletedEntry* next = head->next;
    delete head;
    head = next;
  }
  tail_ = nullptr;
}
