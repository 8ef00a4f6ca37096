#include "document/DisplayIndex.h"

#include <algorithm>

#include "base/PageFraction.h"
#include "objects/DrawObject.h"

namespace {
// Cells of 16 pixels to one that holds the whole page.
constexpr int kFinestShift = 4, kCoarsestShift = 11;
static_assert((1 << kCoarsestShift) >= kPageWidth && (1 << kCoarsestShift) >= kPageHeight, "");
static_assert(kPageWidth <= INT16_MAX && kPageHeight <= INT16_MAX, "");
const PixelBox kPage{0, 0, kPageWidth, kPageHeight};

template <class Item>
void Forget(std::vector<Item>& items, uint32_t slot) {
  auto it = std::find_if(items.begin(), items.end(),
                         [slot](const Item& item) { return item.slot == slot; });
  if (it == items.end()) return;
  *it = items.back();
  items.pop_back();
}
}  // namespace

DisplayIndex::DisplayIndex(DisplayList* list, float zoom) : list_(list), zoom_(zoom) {}

DisplayIndex::~DisplayIndex() {
  if (holder_ && *holder_ == this) *holder_ = nullptr;
}

// The whole list becomes pending, so that even the first build can be done
// in pieces.
void DisplayIndex::Build() {
  built_ = true;
  for (int shift = kFinestShift; shift <= kCoarsestShift; ++shift) {
    Grid grid;
    grid.shift = shift;
    grid.columns = (kPageWidth + (1 << shift) - 1) >> shift;
    grid.rows = (kPageHeight + (1 << shift) - 1) >> shift;
    grid.cells.resize(static_cast<size_t>(grid.columns) * grid.rows);
    grids_.push_back(std::move(grid));
  }
  pending_.clear();
  if (list_) list_->SettleOthers();
  for (DisplayNode* node = list_ ? list_->first : nullptr; node; node = node->next) {
    if (node->prev && node->prev->object->position.Key() >= node->object->position.Key())
      ordered_ = false;
    pending_.push_back(node);
  }
}

bool DisplayIndex::IndexSome(size_t most) {
  if (!built_) Build();
  const size_t done = std::min(most, pending_.size() - next_);
  for (size_t i = 0; i < done; ++i) Add(pending_[next_ + i]);
  next_ += done;
  if (next_ < pending_.size()) return false;
  pending_.clear();
  next_ = 0;
  return true;
}

// What was linked since is indexed as it now is.
void DisplayIndex::Flush() { IndexSome(SIZE_MAX); }

void DisplayIndex::CheckOrder(DisplayNode* node) {
  // Keys, which order the list as its positions do.
  const int key = node->object->position.Key();
  if (node->prev && node->prev->object->position.Key() >= key) ordered_ = false;
  if (node->next && node->next->object->position.Key() <= key) ordered_ = false;
}

void DisplayIndex::Linked(DisplayNode* node) {
  // Before the build the whole list is looked at then.
  if (!built_) return;
  CheckOrder(node);
  pending_.push_back(node);
}

void DisplayIndex::Unlinking(DisplayNode* node) {
  if (!built_) return;
  Flush();
  auto it = slots_.find(node->object);
  if (it == slots_.end()) return;
  const uint32_t slot = it->second;
  Erase(slot);
  nodes_[slot] = nullptr;
  freeSlots_.push_back(slot);
  slots_.erase(it);
}

DisplayNode* DisplayIndex::NodeOf(DrawObject* object) {
  if (!built_) return nullptr;
  Flush();
  if (!ordered_) return nullptr;  // it may stand twice
  auto it = slots_.find(object);
  return it == slots_.end() ? nullptr : nodes_[it->second];
}

void DisplayIndex::Add(DisplayNode* node) {
  DrawObject* object = node->object;
  uint32_t slot = freeSlots_.empty() ? static_cast<uint32_t>(nodes_.size()) : freeSlots_.back();
  auto [it, added] = slots_.try_emplace(object, slot);
  // Twice in the list: its places cannot be told apart by position.
  if (!added) {
    ordered_ = false;
    return;
  }
  if (freeSlots_.empty()) {
    nodes_.push_back(node);
    entries_.emplace_back();
    stamps_.push_back(0);
  } else {
    freeSlots_.pop_back();
    nodes_[slot] = node;
    stamps_[slot] = 0;
  }
  entries_[slot] = Locate(object);
  Insert(slot);
}

void DisplayIndex::Refresh(DrawObject* object) {
  Flush();
  auto it = slots_.find(object);
  if (it == slots_.end()) return;
  const uint32_t slot = it->second;
  Entry fresh = Locate(object);
  if (fresh.level == entries_[slot].level && fresh.box == entries_[slot].box) return;
  Erase(slot);
  entries_[slot] = fresh;
  Insert(slot);
}

template <class Box, class Visit>
void DisplayIndex::ForCells(Grid& grid, const Box& box, Visit visit) {
  if (box.x2 <= box.x1 || box.y2 <= box.y1) return;
  const int c1 = static_cast<int>(box.x1) >> grid.shift, r1 = static_cast<int>(box.y1) >> grid.shift;
  const int c2 = static_cast<int>(box.x2 - 1) >> grid.shift;
  const int r2 = static_cast<int>(box.y2 - 1) >> grid.shift;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) visit(grid.cells[static_cast<size_t>(r) * grid.columns + c]);
}

// Groups are never drawn from a display list: their members stand in it.
DisplayIndex::Entry DisplayIndex::Locate(DrawObject* object) const {
  Entry entry;
  if (object->GetType() == TYPE_GROUP) return entry;
  DrawnExtent extent = ExtentOf(object, zoom_);
  if (!extent.bounded) {
    entry.level = kUnbounded;
    return entry;
  }
  const PixelBox cut = extent.box.Within(kPage);
  if (cut.Empty()) return entry;
  entry.box = PageBox{static_cast<int16_t>(cut.x1), static_cast<int16_t>(cut.y1),
                      static_cast<int16_t>(cut.x2), static_cast<int16_t>(cut.y2)};
  // Cells at least as large as the box: it stands in at most two a side.
  const long long side = std::max(cut.x2 - cut.x1, cut.y2 - cut.y1);
  int level = 0;
  while ((1LL << (kFinestShift + level)) < side) ++level;
  entry.level = static_cast<int8_t>(level);
  return entry;
}

void DisplayIndex::Insert(uint32_t slot) {
  const Entry& entry = entries_[slot];
  const Cell item{entry.box, slot};
  if (entry.level == kUnbounded) unbounded_.push_back(item);
  if (entry.level < 0) return;
  ForCells(grids_[entry.level], entry.box, [&item](std::vector<Cell>& cell) { cell.push_back(item); });
}

void DisplayIndex::Erase(uint32_t slot) {
  const Entry& entry = entries_[slot];
  if (entry.level == kUnbounded) Forget(unbounded_, slot);
  if (entry.level < 0) return;
  ForCells(grids_[entry.level], entry.box, [slot](std::vector<Cell>& cell) { Forget(cell, slot); });
}

bool DisplayIndex::Collect(const std::vector<PixelBox>& areas, std::vector<DrawObject*>* found) {
  found->clear();
  if (list_) list_->SettleOthers();
  Flush();
  if (!ordered_) return false;
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  auto take = [&](const Cell& item) {
    unsigned& stamp = stamps_[item.slot];
    if (stamp == stamp_) return;
    stamp = stamp_;
    found->push_back(nodes_[item.slot]->object);
  };
  for (const Cell& item : unbounded_) take(item);
  for (const PixelBox& area : areas) {
    PixelBox cut = area.Within(kPage);
    for (Grid& grid : grids_)
      ForCells(grid, cut, [&](std::vector<Cell>& cell) {
        for (const Cell& item : cell)
          if (item.box.Meets(cut)) take(item);
      });
  }
  std::sort(found->begin(), found->end(),
            [](DrawObject* a, DrawObject* b) { return a->position.Key() < b->position.Key(); });
  return true;
}
