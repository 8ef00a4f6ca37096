#include "objects/SelectionMark.h"

SelectionMark::~SelectionMark() {
  for (const Home& home : homes_) home.watcher->OwnerGone(owner_);
}

SelectionMark& SelectionMark::operator=(int value) {
  const int was = value_;
  value_ = value;
  if (was != value)
    for (const Home& home : homes_) home.watcher->MarkChanged(owner_, was, value);
  return *this;
}

void SelectionMark::Watch(SelectionWatcher* watcher) {
  for (Home& home : homes_)
    if (home.watcher == watcher) {
      ++home.nodes;
      return;
    }
  homes_.push_back({watcher, 1});
}

int SelectionMark::Unwatch(SelectionWatcher* watcher) {
  for (auto home = homes_.begin(); home != homes_.end(); ++home)
    if (home->watcher == watcher) {
      const int left = --home->nodes;
      if (left == 0) homes_.erase(home);
      return left;
    }
  return 0;
}

int SelectionMark::NodesIn(const SelectionWatcher* watcher) const {
  for (const Home& home : homes_)
    if (home.watcher == watcher) return home.nodes;
  return 0;
}
