#include "receiver/DeletedList.h"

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
    TheDeletedList.Append(layer, object);
    layer->Remove(object);
  }
  RedrawChanged(page);
}

void UndoDeletion(TavoPage* page, DeletedEntry* entry) {
  entry->object->Show();
  NoteObject(page, entry->object);
  // Back at the end of its layer; its place in the display list never went.
  entry->layer->Add(entry->object);
  TheDeletedList.Unlink(entry);
  RedrawChanged(page);
}
