// Deleted objects are only hidden and remembered with the layer they came
// from, so that a later creation unit with the same number brings them back.
#pragma once
#include <unordered_map>
#include <vector>

class DrawObject;
class TavoDrawList;
class TavoPage;
class TavoPageList;

struct DeletedEntry {
  TavoDrawList* layer;  // not owned
  DrawObject* object;   // hidden and kept alive; not owned
  DeletedEntry* prev;   // older
  DeletedEntry* next;   // newer
};

// Entries stand oldest first; the same object may stand more than once.
class DeletedList {
 public:
  DeletedList() = default;
  ~DeletedList() { Clear(); }
  DeletedList(const DeletedList&) = delete;
  DeletedList& operator=(const DeletedList&) = delete;

  void Append(TavoDrawList* layer, DrawObject* object);
  // Frees the entry; nothing happens when the list does not hold it.
  void Unlink(DeletedEntry* entry);
  // The oldest entry whose object has the number, or null.
  DeletedEntry* Find(int number) const;
  // Whether an entry holds this very object.
  bool Holds(const DrawObject* object) const;
  // Forgets every entry (the objects are untouched): for a new document,
  // whose pages the old entries must never reach.
  void Clear();

  DeletedEntry* head = nullptr;

 private:
  void Index(DeletedEntry* entry);
  // The entries by their object's number, oldest first; kept in step with
  // the numbers through the objects' epoch.
  void Reindex() const;

  DeletedEntry* tail_ = nullptr;  // so that appending costs O(1)
  mutable std::unordered_map<int, std::vector<DeletedEntry*>> byNumber_;
  mutable unsigned long epoch_ = 0;
};

extern DeletedList TheDeletedList;

// Hides the object n of page p, marks it deleted (DrawObject::deleted: no
// group or overlay page shows it again), remembers it and takes it out of
// its layer; redraws the page in any case.
void DeleteObject(TavoPageList* doc, int p, int n);
// Brings the entry's object back into its layer, no longer deleted, forgets
// the entry and redraws the page.
void UndoDeletion(TavoPage* page, DeletedEntry* entry);
