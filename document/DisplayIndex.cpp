// The page's spatial index: grids of cells by level, filed lazily, followed through zooms.
#include "document/DisplayIndex.h"

#include <algorithm>

#include "base/PageFraction.h"
#include "document/GroupMembers.h"
#include "objects/DrawObject.h"

namespace {
// Cells of 16 pixels to one that holds the whole page.
constexpr int kFinestShift = 4, kCoarsestShift = 11;
constexpr size_t kMostStale = 256;
static_assert((1 << kCoarsestShift) >= kPageWidth && (1 << kCoarsestShift) >= kPageHeight, "");
static_assert(kPageWidth <= INT16_MAX && kPageHeight <= INT16_MAX, "");
const PixelBox kPage{0, 0, kPageWidth, kPageHeight};

bool Fits16(long long v) { return v >= INT16_MIN && v <= INT16_MAX; }

template <class Item>
void Forget(std::vector<Item>& items, const DrawObject* object) {
  auto it = std::find_if(items.begin(), items.end(),
                         [object](const Item& item) { return item.object == object; });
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
  Relocate();
  const size_t done = std::min(most, pending_.size() - next_);
  for (size_t i = 0; i < done; ++i) Add(pending_[next_ + i]);
  next_ += done;
  if (next_ < pending_.size()) return false;
  pending_.clear();
  next_ = 0;
  // Taken out first: relocating one cannot list another.
  std::vector<DrawObject*> stale;
  stale.swap(stale_);
  for (DrawObject* object : stale) {
    const uint32_t slot = slots_.Find(object);
    if (slot != ObjectSlots::kNone) LocateAgain(slot);
  }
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

void DisplayIndex::Rank() {
  ranks_.assign(nodes_.size(), 0);
  uint64_t place = 0;
  for (DisplayNode* node = list_ ? list_->first : nullptr; node; node = node->next) {
    const uint32_t slot = slots_.Find(node->object);
    if (slot != ObjectSlots::kNone) ranks_[slot] = ++place;
  }
  ranked_ = true;
}

void DisplayIndex::Linked(DisplayNode* node) {
  // Before the build the whole list is looked at then.
  if (!built_) return;
  CheckOrder(node);
  ranked_ = false;
  pending_.push_back(node);
}

void DisplayIndex::Unlinking(DisplayNode* node) {
  if (!built_) return;
  Flush();
  const uint32_t slot = slots_.Find(node->object);
  if (slot == ObjectSlots::kNone) return;
  Erase(slot);
  nodes_[slot] = nullptr;
  freeSlots_.push_back(slot);
  slots_.Erase(node->object);
}

DisplayNode* DisplayIndex::NodeOf(DrawObject* object) {
  if (!built_) return nullptr;
  Flush();
  if (twice_) return nullptr;  // it may stand twice
  const uint32_t slot = slots_.Find(object);
  return slot == ObjectSlots::kNone ? nullptr : nodes_[slot];
}

void DisplayIndex::Add(DisplayNode* node) {
  DrawObject* object = node->object;
  uint32_t slot = freeSlots_.empty() ? static_cast<uint32_t>(nodes_.size()) : freeSlots_.back();
  // Twice in the list: its places cannot be told apart by position.
  if (!slots_.Add(object, slot)) {
    ordered_ = false;
    twice_ = true;
    return;
  }
  if (freeSlots_.empty()) {
    nodes_.push_back(node);
    entries_.emplace_back();
  } else {
    freeSlots_.pop_back();
    nodes_[slot] = node;
  }
  PageBox drawn;
  entries_[slot] = Locate(object, &drawn);
  Insert(slot, drawn);
}

void DisplayIndex::Refresh(DrawObject* object) {
  Flush();
  const uint32_t slot = slots_.Find(object);
  if (slot != ObjectSlots::kNone) LocateAgain(slot);
}

void DisplayIndex::RefreshLater(DrawObject* object) {
  // Before the build every object is located then.
  if (!built_) return;
  if (!stale_.empty() && stale_.back() == object) return;
  stale_.push_back(object);
  // Changes that no search follows would grow the list without end.
  if (stale_.size() > kMostStale) Flush();
}

void DisplayIndex::LocateAgain(uint32_t slot) {
  PageBox drawn;
  Entry fresh = Locate(nodes_[slot]->object, &drawn);
  if (fresh == entries_[slot]) return;
  Erase(slot);
  entries_[slot] = fresh;
  Insert(slot, drawn);
}

void DisplayIndex::Grow(DrawObject* object, const DrawnExtent& added) {
  Flush();
  const uint32_t slot = slots_.Find(object);
  if (slot == ObjectSlots::kNone) return;
  Entry& entry = entries_[slot];
  // Kept by corners, of another zoom or without a bound: measured whole.
  if (relocating_ || entry.stroke != kLocated || entry.level == kUnbounded || !added.bounded) {
    Refresh(object);
    return;
  }
  PixelBox box{entry.box.x1, entry.box.y1, entry.box.x2, entry.box.y2};
  if (entry.level == kNowhere) box = PixelBox{};
  box.Join(added.box.Within(kPage));
  Entry grown = entry;
  grown.box = PageBoxOf(box);
  grown.level = LevelOf(grown.box);
  if (grown == entry) return;
  Erase(slot);
  entries_[slot] = grown;
  Insert(slot);
}

void DisplayIndex::Rezoom(float zoom) {
  // Objects not taken yet are located at the new zoom when they are.
  zoom_ = zoom;
  relocating_ = built_;
}

void DisplayIndex::Relocate() {
  if (!relocating_) return;
  relocating_ = false;
  for (Grid& grid : grids_)
    for (std::vector<Cell>& cell : grid.cells) cell.clear();
  unbounded_.clear();
  for (uint32_t slot = 0; slot < nodes_.size(); ++slot) {
    if (!nodes_[slot]) continue;
    Entry& entry = entries_[slot];
    // Only the objects whose drawing does not scale are read again.
    if (entry.stroke == kLocated) {
      PageBox drawn;
      entry = Locate(nodes_[slot]->object, &drawn);
      Insert(slot, drawn);
      continue;
    }
    const PageBox drawn = DrawnBox(entry);
    entry.level = LevelOf(drawn);
    Insert(slot, drawn);
  }
}

template <class Box>
DisplayIndex::CellSpan DisplayIndex::SpanOf(const Grid& grid, const Box& box) {
  return CellSpan{static_cast<int>(box.x1) >> grid.shift, static_cast<int>(box.y1) >> grid.shift,
                  static_cast<int>(box.x2 - 1) >> grid.shift,
                  static_cast<int>(box.y2 - 1) >> grid.shift};
}

template <class Box, class Visit>
void DisplayIndex::ForCells(Grid& grid, const Box& box, Visit visit) {
  if (box.x2 <= box.x1 || box.y2 <= box.y1) return;
  const CellSpan span = SpanOf(grid, box);
  for (int r = span.r1; r <= span.r2; ++r)
    for (int c = span.c1; c <= span.c2; ++c)
      visit(grid.cells[static_cast<size_t>(r) * grid.columns + c]);
}

// Groups are never drawn from a display list: their members stand in it.
DisplayIndex::Entry DisplayIndex::Locate(DrawObject* object, PageBox* drawn) const {
  Entry entry;
  *drawn = entry.box;
  if (object->GetType() == TYPE_GROUP) return entry;
  // Kept by its corners when they fit the entry.
  if (!GroupMembers(object)) {
    const ScalingExtent scaling = ScalingOf(object);
    if (scaling.scales && Fits16(scaling.x1) && Fits16(scaling.y1) && Fits16(scaling.x2) &&
        Fits16(scaling.y2) && scaling.linewidth <= INT8_MAX) {
      entry.box = PageBox{static_cast<int16_t>(scaling.x1), static_cast<int16_t>(scaling.y1),
                          static_cast<int16_t>(scaling.x2), static_cast<int16_t>(scaling.y2)};
      entry.stroke = scaling.linewidth >= 0    ? static_cast<int8_t>(scaling.linewidth)
                     : scaling.fillMargin == 0 ? kFilledBox
                     : scaling.fillMargin == 1 ? kFilledArc
                                               : kFilled;
      entry.heads = static_cast<uint8_t>(scaling.heads);
      *drawn = DrawnBox(entry);
      entry.level = LevelOf(*drawn);
      return entry;
    }
  }
  DrawnExtent extent = ExtentOf(object, zoom_);
  if (!extent.bounded) {
    entry.level = kUnbounded;
    return entry;
  }
  entry.box = PageBoxOf(extent.box);
  entry.level = LevelOf(entry.box);
  *drawn = entry.box;
  return entry;
}

DisplayIndex::PageBox DisplayIndex::DrawnBox(const Entry& entry) const {
  if (entry.stroke == kLocated) return entry.box;
  ScalingExtent scaling;
  scaling.x1 = entry.box.x1;
  scaling.y1 = entry.box.y1;
  scaling.x2 = entry.box.x2;
  scaling.y2 = entry.box.y2;
  scaling.linewidth = entry.stroke >= 0 ? entry.stroke : -1;
  scaling.heads = entry.heads;
  scaling.fillMargin = entry.stroke == kFilledBox ? 0 : entry.stroke == kFilledArc ? 1 : -1;
  return PageBoxOf(scaling.At(zoom_));
}

DisplayIndex::PageBox DisplayIndex::PageBoxOf(const PixelBox& box) {
  const PixelBox cut = box.Within(kPage);
  if (cut.Empty()) return PageBox{};
  return PageBox{static_cast<int16_t>(cut.x1), static_cast<int16_t>(cut.y1),
                 static_cast<int16_t>(cut.x2), static_cast<int16_t>(cut.y2)};
}

// Cells at least as large as the box: it stands in at most two a side.
int8_t DisplayIndex::LevelOf(const PageBox& box) {
  if (box.x2 <= box.x1 || box.y2 <= box.y1) return kNowhere;
  const int side = std::max(box.x2 - box.x1, box.y2 - box.y1);
  int level = 0;
  while ((1 << (kFinestShift + level)) < side) ++level;
  return static_cast<int8_t>(level);
}

void DisplayIndex::Insert(uint32_t slot) { Insert(slot, DrawnBox(entries_[slot])); }

void DisplayIndex::Insert(uint32_t slot, const PageBox& drawn) {
  const Entry& entry = entries_[slot];
  DrawObject* object = nodes_[slot]->object;
  if (entry.level == kUnbounded) unbounded_.push_back(Cell{entry.box, object});
  if (entry.level < 0) return;
  const Cell item{drawn, object};
  ForCells(grids_[entry.level], item.box, [&item](std::vector<Cell>& cell) { cell.push_back(item); });
}

void DisplayIndex::Erase(uint32_t slot) {
  const Entry& entry = entries_[slot];
  const DrawObject* object = nodes_[slot]->object;
  if (entry.level == kUnbounded) Forget(unbounded_, object);
  if (entry.level < 0) return;
  ForCells(grids_[entry.level], DrawnBox(entry),
           [object](std::vector<Cell>& cell) { Forget(cell, object); });
}

bool DisplayIndex::Collect(const std::vector<PixelBox>& areas, std::vector<DrawObject*>* found) {
  found->clear();
  if (list_) list_->SettleOthers();
  Flush();
  if (twice_) return false;
  if (!ordered_ && !ranked_) Rank();
  // Asked for as they are found, the objects come from memory side by
  // side, not one after another as the sort and the drawing reach them.
  auto take = [found](DrawObject* object) {
    __builtin_prefetch(object);
    found->push_back(object);
  };
  for (const Cell& item : unbounded_) take(item.object);
  for (const PixelBox& area : areas) {
    const PixelBox cut = area.Within(kPage);
    if (cut.Empty()) continue;
    for (Grid& grid : grids_) {
      // An object met in several of the area's cells is taken in the
      // first of them: the one at its own first column and row, or the
      // area's where it starts further on.
      const CellSpan span = SpanOf(grid, cut);
      for (int r = span.r1; r <= span.r2; ++r)
        for (int c = span.c1; c <= span.c2; ++c)
          for (const Cell& item : grid.cells[static_cast<size_t>(r) * grid.columns + c]) {
            if (!item.box.Meets(cut)) continue;
            const CellSpan own = SpanOf(grid, item.box);
            if (c == std::max(span.c1, own.c1) && r == std::max(span.r1, own.r1))
              take(item.object);
          }
    }
  }
  // Positions are unique while they ascend: an object that two areas met
  // stands twice side by side.
  if (ordered_) {
    std::sort(found->begin(), found->end(),
              [](DrawObject* a, DrawObject* b) { return a->position.Key() < b->position.Key(); });
  } else {
    auto rank = [this](DrawObject* object) { return ranks_[slots_.Find(object)]; };
    std::sort(found->begin(), found->end(),
              [&rank](DrawObject* a, DrawObject* b) { return rank(a) < rank(b); });
  }
  found->erase(std::unique(found->begin(), found->end()), found->end());
  return true;
}
