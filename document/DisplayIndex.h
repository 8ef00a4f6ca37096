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
  // Within the page, so that it fits in int.
  struct PageBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Meets(const PixelBox& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    bool operator==(const PageBox& o) const {
      return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
  };
  struct Entry {
    PageBox box;
    int level = kNowhere;
    unsigned slot = 0;  // the object's place in stamps_
  };
  struct Cell {
    DrawObject* object;
    PageBox box;    // copies, so that a search reads no entry
    unsigned slot;
  };
  struct Grid {
    int cell, columns, rows;
    std::vector<std::vector<Cell>> cells;
  };
  void Add(DrawObject* object);
  Entry Locate(DrawObject* object) const;
  void Insert(DrawObject* object, const Entry& entry);
  void Erase(DrawObject* object, const Entry& entry);
  template <class Box>
  static bool Cells(const Grid& grid, const Box& box, int* c1, int* r1, int* c2, int* r2);
  template <class Box, class Visit>
  static void ForCells(Grid& grid, const Box& box, Visit visit);
  static long long CellCount(const Grid& grid, const PageBox& box);
  void CheckOrder(DisplayNode* node);

  DisplayIndex** holder_ = nullptr;
  float zoom_;
  bool ordered_ = true;
  unsigned stamp_ = 0;
  std::unordered_map<DrawObject*, Entry> entries_;
  std::vector<Grid> grids_;  // finest first
  std::vector<Cell> unbounded_;
  // The last search that took each slot's object; slots of objects gone
  // are used again.
  std::vector<unsigned> stamps_;
  std::vector<unsigned> freeSlots_;
};
