#include "document/DisplayIndex.h"

#include <algorithm>

#include "base/PageFraction.h"
#include "objects/DrawObject.h"

namespace {
// The last grid holds anything in at most six cells.
constexpr int kCellSizes[] = {32, 128, 512};
constexpr long long kMostCells = 16;  // larger extents go to a coarser grid
const PixelBox kPage{0, 0, kPageWidth, kPageHeight};

template <class Item>
void Forget(std::vector<Item>& items, DrawObject* object) {
  auto it = std::find_if(items.begin(), items.end(),
                         [object](const Item& item) { return item.object == object; });
  if (it == items.end()) return;
  *it = items.back();
  items.pop_back();
}
}  // namespace

DisplayIndex::DisplayIndex(DisplayList* list, float zoom) : zoom_(zoom) {
  for (int size : kCellSizes) {
    Grid grid;
    grid.cell = size;
    grid.columns = (kPageWidth + size - 1) / size;
    grid.rows = (kPageHeight + size - 1) / size;
    grid.cells.resize(static_cast<size_t>(grid.columns) * grid.rows);
    grids_.push_back(std::move(grid));
  }
  for (DisplayNode* node = list ? list->first : nullptr; node; node = node->next) {
    if (node->prev && node->prev->object->position >= node->object->position) ordered_ = false;
    Add(node->object);
  }
}

DisplayIndex::~DisplayIndex() {
  if (holder_ && *holder_ == this) *holder_ = nullptr;
}

void DisplayIndex::CheckOrder(DisplayNode* node) {
  const int position = node->object->position;
  if (node->prev && node->prev->object->position >= position) ordered_ = false;
  if (node->next && node->next->object->position <= position) ordered_ = false;
}

void DisplayIndex::Linked(DisplayNode* node) {
  CheckOrder(node);
  Add(node->object);
}

void DisplayIndex::Unlinking(DisplayNode* node) {
  auto it = entries_.find(node->object);
  if (it == entries_.end()) return;
  Erase(node->object, it->second);
  freeSlots_.push_back(it->second.slot);
  entries_.erase(it);
}

void DisplayIndex::Add(DrawObject* object) {
  auto [it, added] = entries_.try_emplace(object);
  // Twice in the list: its places cannot be told apart by position.
  if (!added) {
    ordered_ = false;
    return;
  }
  it->second = Locate(object);
  if (freeSlots_.empty()) {
    it->second.slot = static_cast<unsigned>(stamps_.size());
    stamps_.push_back(0);
  } else {
    it->second.slot = freeSlots_.back();
    freeSlots_.pop_back();
    stamps_[it->second.slot] = 0;
  }
  Insert(object, it->second);
}

void DisplayIndex::Refresh(DrawObject* object) {
  auto it = entries_.find(object);
  if (it == entries_.end()) return;
  Entry fresh = Locate(object);
  if (fresh.level == it->second.level && fresh.box == it->second.box) return;
  Erase(object, it->second);
  fresh.slot = it->second.slot;
  it->second = fresh;
  Insert(object, fresh);
}

template <class Box>
bool DisplayIndex::Cells(const Grid& grid, const Box& box, int* c1, int* r1, int* c2, int* r2) {
  if (box.x2 <= box.x1 || box.y2 <= box.y1) return false;
  *c1 = static_cast<int>(box.x1 / grid.cell);
  *r1 = static_cast<int>(box.y1 / grid.cell);
  *c2 = static_cast<int>((box.x2 - 1) / grid.cell);
  *r2 = static_cast<int>((box.y2 - 1) / grid.cell);
  return true;
}

template <class Box, class Visit>
void DisplayIndex::ForCells(Grid& grid, const Box& box, Visit visit) {
  int c1, r1, c2, r2;
  if (!Cells(grid, box, &c1, &r1, &c2, &r2)) return;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) visit(grid.cells[static_cast<size_t>(r) * grid.columns + c]);
}

long long DisplayIndex::CellCount(const Grid& grid, const PageBox& box) {
  int c1, r1, c2, r2;
  if (!Cells(grid, box, &c1, &r1, &c2, &r2)) return 0;
  return static_cast<long long>(c2 - c1 + 1) * (r2 - r1 + 1);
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
  entry.box = PageBox{static_cast<int>(cut.x1), static_cast<int>(cut.y1), static_cast<int>(cut.x2),
                      static_cast<int>(cut.y2)};
  entry.level = static_cast<int>(grids_.size()) - 1;
  for (int level = 0; level < entry.level; ++level)
    if (CellCount(grids_[level], entry.box) <= kMostCells) {
      entry.level = level;
      break;
    }
  return entry;
}

void DisplayIndex::Insert(DrawObject* object, const Entry& entry) {
  const Cell item{object, entry.box, entry.slot};
  if (entry.level == kUnbounded) unbounded_.push_back(item);
  if (entry.level < 0) return;
  ForCells(grids_[entry.level], entry.box, [&item](std::vector<Cell>& cell) { cell.push_back(item); });
}

void DisplayIndex::Erase(DrawObject* object, const Entry& entry) {
  if (entry.level == kUnbounded) Forget(unbounded_, object);
  if (entry.level < 0) return;
  ForCells(grids_[entry.level], entry.box,
           [object](std::vector<Cell>& cell) { Forget(cell, object); });
}

bool DisplayIndex::Collect(const std::vector<PixelBox>& areas, std::vector<DrawObject*>* found) {
  found->clear();
  if (!ordered_) return false;
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0u);
    stamp_ = 1;
  }
  auto take = [&](const Cell& item) {
    unsigned& stamp = stamps_[item.slot];
    if (stamp == stamp_) return;
    stamp = stamp_;
    found->push_back(item.object);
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
            [](DrawObject* a, DrawObject* b) { return a->position < b->position; });
  return true;
}
