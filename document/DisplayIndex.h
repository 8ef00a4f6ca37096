// Where on the page, at one zoom, each object of a display list can draw:
// grids of three cell sizes over the page, each object in the finest that
// holds it in a few cells, so that a repaint of a small area finds
// the few objects that touch it without walking the whole list. It keeps
// itself up to date as nodes come and go; a change of an object's extent
// must be told with Refresh.
#pragma once
#include <unordered_map>
#include <vector>

#include "document/DisplayList.h"
#include "document/DrawnExtent.h"

class DisplayIndex : public DisplayWatcher {
 public:
  // Indexes every node of the list at the zoom.
  DisplayIndex(DisplayList* list, float zoom);
  // Clears the holder, if it still holds this index, when the index goes.
  ~DisplayIndex() override;
  void HeldBy(DisplayIndex** holder) { holder_ = holder; }

  float Zoom() const { return zoom_; }
  void Linked(DisplayNode* node) override;
  void Unlinking(DisplayNode* node) override;
  // Indexes the object's present extent in place of the one it had.
  void Refresh(DrawObject* object);
  // The objects that may draw inside any of the areas, bottom first, each
  // once: those that meet an area and those without a bound. False when
  // the stacking order cannot be told from the positions (they repeat or
  // go down, or an object stands twice): then the list must be walked.
  bool Collect(const std::vector<PixelBox>& areas, std::vector<DrawObject*>* found);

 private:
  static constexpr int kNowhere = -1, kUnbounded = -2;  // levels without a grid
  struct Entry {
    PixelBox box;  // within the page
    int level = kNowhere;
    unsigned stamp = 0;
  };
  struct Cell {
    DrawObject* object;
    PixelBox box;  // a copy, so that a search reads no entry
  };
  struct Grid {
    int cell, columns, rows;
    std::vector<std::vector<Cell>> cells;
  };
  void Add(DrawObject* object);
  Entry Locate(DrawObject* object) const;
  void Insert(DrawObject* object, const Entry& entry);
  void Erase(DrawObject* object, const Entry& entry);
  static bool Cells(const Grid& grid, const PixelBox& box, int* c1, int* r1, int* c2, int* r2);
  template <class Visit>
  static void ForCells(Grid& grid, const PixelBox& box, Visit visit);
  static long long CellCount(const Grid& grid, const PixelBox& box);
  void CheckOrder(DisplayNode* node);

  DisplayIndex** holder_ = nullptr;
  float zoom_;
  bool ordered_ = true;
  unsigned stamp_ = 0;
  std::unordered_map<DrawObject*, Entry> entries_;
  std::vector<Grid> grids_;  // finest first
  std::vector<DrawObject*> unbounded_;
};
