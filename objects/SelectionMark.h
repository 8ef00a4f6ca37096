// An object's selection state (0 none, 1 selected, -1 member of a group).
// Every change is told to the lists holding the object, so that a layer
// can find its marked objects without walking all of them.
#pragma once
#include <vector>

class DrawObject;

class SelectionWatcher {
 public:
  virtual void MarkChanged(DrawObject* object, int was, int now) = 0;
  // The object is being destroyed while the watcher still holds it.
  virtual void OwnerGone(DrawObject* object) = 0;

 protected:
  ~SelectionWatcher() = default;
};

// A mark finds its object from its own address, which is right only for the
// mark of a Selectable; so only Selectable can make one.
class SelectionMark {
 public:
  SelectionMark(const SelectionMark&) = delete;
  // The watchers forget the owner.
  ~SelectionMark();

  SelectionMark& operator=(const SelectionMark& other) { return *this = other.value_; }
  SelectionMark& operator=(int value);
  operator int() const { return value_; }

  // One node more or fewer in the watcher; Unwatch returns how many are left.
  void Watch(SelectionWatcher* watcher);
  int Unwatch(SelectionWatcher* watcher);
  int NodesIn(const SelectionWatcher* watcher) const;
  // Whether any list (any layer) holds the object at all.
  bool Watched() const { return firstWatcher_ || (more_ && !more_->empty()); }

 private:
  friend struct Selectable;
  SelectionMark() = default;

  struct Home {
    SelectionWatcher* watcher;
    int nodes;
  };

  // The object the mark belongs to, found from the mark's own address.
  DrawObject* Owner();

  // Nearly every object is in one list only: that home lives in the mark
  // itself, so that making an object allocates nothing more; the rare
  // further homes go to a vector of their own (owned; a plain pointer keeps
  // the mark's layout standard for every compiler).
  SelectionWatcher* firstWatcher_ = nullptr;
  std::vector<Home>* more_ = nullptr;
  int firstNodes_ = 0;
  int value_ = 0;
};

// The one place a mark lives: a base of every DrawObject, so that a mark
// knows its object without keeping a pointer to it in each of them. Only a
// DrawObject makes one.
struct Selectable {
  SelectionMark selection;  // 0 none, 1 selected, -1 member of a group

 private:
  friend class DrawObject;
  Selectable() = default;
};
