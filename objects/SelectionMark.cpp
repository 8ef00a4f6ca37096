/*
 * Keeps the selection value and a node count for each list that watches it. Every watcher is told
 * of each real change and of the owner's destruction. The first watcher lives inside the mark, and
 * any others go into a vector made on first need.
 */
#include "objects/SelectionMark.h"

#include <algorithm>
#include <type_traits>

#include "objects/DrawObject.h"

// A pointer to a standard-layout struct and to its first member are the
// same pointer; the object is the one derived class that has the base.
static_assert(std::is_standard_layout<Selectable>::value, "a mark's home has a plain layout");

DrawObject* SelectionMark::Owner() {
  // This holds because selection is the only member of the standard-layout Selectable, which is a
  // base of DrawObject, so the mark's address is the Selectable's.
  return static_cast<DrawObject*>(reinterpret_cast<Selectable*>(this));
}

SelectionMark::~SelectionMark() {
  if (firstWatcher_) firstWatcher_->OwnerGone(Owner());
  if (more_)
    for (const Home& home : *more_) home.watcher->OwnerGone(Owner());
  delete more_;
}

SelectionMark& SelectionMark::operator=(int value) {
  const int was = value_;
  value_ = value;
  // Assigning the value already held tells no watcher.
  if (was == value) return *this;
  if (firstWatcher_) firstWatcher_->MarkChanged(Owner(), was, value);
  if (more_)
    for (const Home& home : *more_) home.watcher->MarkChanged(Owner(), was, value);
  return *this;
}

void SelectionMark::Watch(SelectionWatcher* watcher) {
  if (firstWatcher_ == watcher) {
    ++firstNodes_;
    return;
  }
  if (more_)
    for (Home& home : *more_)
      if (home.watcher == watcher) {
        ++home.nodes;
        return;
      }
  // A free inline slot is filled before the vector, even while the vector already holds watchers.
  if (!firstWatcher_) {
    firstWatcher_ = watcher;
    firstNodes_ = 1;
    return;
  }
  if (!more_) more_ = new std::vector<Home>;
  more_->push_back({watcher, 1});
}

int SelectionMark::Unwatch(SelectionWatcher* watcher) {
  if (watcher && firstWatcher_ == watcher) {
    // At zero the home is dropped, so NodesIn and Watched no longer count this list.
    const int left = --firstNodes_;
    if (left == 0) firstWatcher_ = nullptr;
    return left;
  }
  if (!more_) return 0;
  auto home = std::find_if(more_->begin(), more_->end(),
                           [watcher](const Home& h) { return h.watcher == watcher; });
  // A watcher that holds no node leaves everything unchanged and gets 0.
  if (home == more_->end()) return 0;
  const int left = --home->nodes;
  if (left == 0) more_->erase(home);
  return left;
}

int SelectionMark::NodesIn(const SelectionWatcher* watcher) const {
  if (watcher && firstWatcher_ == watcher) return firstNodes_;
  if (more_)
    for (const Home& home : *more_)
      if (home.watcher == watcher) return home.nodes;
  return 0;
}
