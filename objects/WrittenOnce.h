// While a page's file is written, which objects it holds so far, so that
// an object that two groups hold, or a group and a layer, is written once.
// The outermost scope opens the record; scopes inside it share it, so a
// layer or a group written alone keeps the rule too.
#pragma once
#include <unordered_set>

class DrawObject;

class WrittenOnce {
 public:
  WrittenOnce();
  ~WrittenOnce();
  WrittenOnce(const WrittenOnce&) = delete;
  WrittenOnce& operator=(const WrittenOnce&) = delete;

  // True when this scope opened the record (nothing was being written).
  bool Outermost() const { return owner_; }
  // True the first time the object is claimed while the record is open.
  bool Claim(DrawObject* object) { return record_->written.insert(object).second; }
  bool Claimed(DrawObject* object) const { return record_->written.count(object) != 0; }
  // The objects that groups of what is written hold: their groups write
  // them, the layers that hold them as well leave them out.
  std::unordered_set<DrawObject*>& InGroups() { return record_->inGroups; }

 private:
  struct Record {
    std::unordered_set<DrawObject*> written;
    std::unordered_set<DrawObject*> inGroups;
  };
  static Record* open_;
  Record* record_;
  bool owner_;
};
