#include "document/DisplayIndex.h"

#include <algorithm>

#include "objects/DrawObject.h"

namespace {
constexpr int kPageWidth = 1280, kPageHeight = 1024;
constexpr int kFineCell = 64, kCoarseCell = 256;
constexpr long long kMostFineCells = 16;  // larger extents go to the coarse grid
const PixelBox kPage{0, 0, kPageWidth, kPageHeight};

void Forget(std::vector<DrawObject*>& objects, DrawObject* object) {
  auto it = std::find(objects.begin(), objects.end(), object);
  if (it == objects.end()) return;
  *it = objects.back();
  objects.pop_back();
}
}  // namespace

DisplayIndex::DisplayIndex(DisplayList* list, float zoom) : zoom_(zoom) {
  for (Grid* grid : {&fine_, &coarse_}) {
    grid->cell = grid == &fine_ ? kFineCell : kCoarseCell;
    grid->columns = (kPageWidth + grid->cell - 1) / grid->cell;
    grid->rows = (kPageHeight + grid->cell - 1) / grid->cell;
    grid->cells.resize(static_cast<size_t>(grid->columns) * grid->rows);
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
  Insert(object, it->second);
}

void DisplayIndex::Refresh(DrawObject* object) {
  auto it = entries_.find(object);
  if (it == entries_.end()) return;
  Entry fresh = Locate(object);
  if (fresh.place == it->second.place && fresh.box == it->second.box) return;
  Erase(object, it->second);
  fresh.stamp = it->second.stamp;
  it->second = fresh;
  Insert(object, fresh);
}

bool DisplayIndex::Cells(const Grid& grid, const PixelBox& box, int* c1, int* r1, int* c2,
                         int* r2) {
  if (box.Empty()) return false;
  *c1 = static_cast<int>(box.x1 / grid.cell);
  *r1 = static_cast<int>(box.y1 / grid.cell);
  *c2 = static_cast<int>((box.x2 - 1) / grid.cell);
  *r2 = static_cast<int>((box.y2 - 1) / grid.cell);
  return true;
}

template <class Visit>
void DisplayIndex::ForCells(Grid& grid, const PixelBox& box, Visit visit) {
  int c1, r1, c2, r2;
  if (!Cells(grid, box, &c1, &r1, &c2, &r2)) return;
  for (int r = r1; r <= r2; ++r)
    for (int c = c1; c <= c2; ++c) visit(grid.cells[static_cast<size_t>(r) * grid.columns + c]);
}

// Groups are never drawn from a display list: their members stand in it.
DisplayIndex::Entry DisplayIndex::Locate(DrawObject* object) const {
  Entry entry;
  if (object->GetType() == TYPE_GROUP) return entry;
  DrawnExtent extent = ExtentOf(object, zoom_);
  if (!extent.bounded) {
    entry.place = Place::kUnbounded;
    return entry;
  }
  entry.box = extent.box.Within(kPage);
  int c1, r1, c2, r2;
  if (!Cells(fine_, entry.box, &c1, &r1, &c2, &r2)) return entry;
  const long long cells = static_cast<long long>(c2 - c1 + 1) * (r2 - r1 + 1);
  entry.place = cells <= kMostFineCells ? Place::kFine : Place::kCoarse;
  return entry;
}

void DisplayIndex::Insert(DrawObject* object, const Entry& entry) {
  switch (entry.place) {
    case Place::kNone:
      return;
    case Place::kUnbounded:
      unbounded_.push_back(object);
      return;
    case Place::kFine:
    case Place::kCoarse:
      ForCells(entry.place == Place::kFine ? fine_ : coarse_, entry.box,
               [object](std::vector<DrawObject*>& cell) { cell.push_back(object); });
      return;
  }
}

void DisplayIndex::Erase(DrawObject* object, const Entry& entry) {
  switch (entry.place) {
    case Place::kNone:
      return;
    case Place::kUnbounded:
      Forget(unbounded_, object);
      return;
    case Place::kFine:
    case Place::kCoarse:
      ForCells(entry.place == Place::kFine ? fine_ : coarse_, entry.box,
               [object](std::vector<DrawObject*>& cell) { Forget(cell, object); });
      return;
  }
}

bool DisplayIndex::Collect(const std::vector<PixelBox>& areas, std::vector<DrawObject*>* found) {
  found->clear();
  if (!ordered_) return false;
  if (++stamp_ == 0) {
    for (auto& [object, entry] : entries_) entry.stamp = 0;
    stamp_ = 1;
  }
  auto take = [&](DrawObject* object) {
    Entry& entry = entries_[object];
    if (entry.stamp == stamp_) return;
    entry.stamp = stamp_;
    found->push_back(object);
  };
  for (DrawObject* object : unbounded_) take(object);
  for (const PixelBox& area : areas) {
    PixelBox cut = area.Within(kPage);
    for (Grid* grid : {&fine_, &coarse_})
      ForCells(*grid, cut, [&](std::vector<DrawObject*>& cell) {
        for (DrawObject* object : cell)
          if (entries_[object].box.Meets(cut)) take(object);
      });
  }
  std::sort(found->begin(), found->end(),
            [](DrawObject* a, DrawObject* b) { return a->position < b->position; });
  return true;
}
