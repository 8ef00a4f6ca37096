// Where on the page, at one zoom, each object of a display list can draw:
// grids whose cells double in size from level to level, each object in
// the finest grid whose cells are at least as large as it is, so that it
// stands in at most four cells whatever its size, and a repaint of a small
// area finds the few objects that touch it without walking the whole list.
// The index is built the first time a search, a refresh or IndexSome needs
// it, and objects linked afterwards are only noted until the next one, so
// that the receiver can index each batch of new objects in bulk. A zoom keeps what it holds: rectangles,
// ellipses, lines and arrows are kept by their corners, whose box at any
// zoom is arithmetic, and only the other kinds are measured again. A
// change of an object's extent must be told with Refresh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/DisplayList.h"
#include "document/DrawnExtent.h"
#include "document/ObjectSlots.h"

class DisplayIndex : public DisplayWatcher {
 public:
  // Indexes the nodes of the list at the zoom, once it is first asked.
  DisplayIndex(DisplayList* list, float zoom);
  // Clears the holder, if it still holds this index, when the index goes.
  ~DisplayIndex() override;
  void HeldBy(DisplayIndex** holder) { holder_ = holder; }

  float Zoom() const { return zoom_; }
  // The objects' extents at another zoom (their texts measured for it):
  // every indexed object is found anew where it draws at that zoom, by
  // Relocate or else by the next search, refresh or IndexSome, in the
  // cells and slots the index holds, so that a zoom builds nothing again.
  void Rezoom(float zoom);
  void Relocate();
  // Indexes up to `most` of the objects not indexed yet (all of the list
  // before the first build); true once none is left. Lets idle time do
  // the work that the next search would otherwise do at once.
  bool IndexSome(size_t most);
  void Linked(DisplayNode* node) override;
  void Unlinking(DisplayNode* node) override;
  DisplayNode* NodeOf(DrawObject* object) override;
  void Reordered() override { ranked_ = false; }
  // Indexes the object's present extent in place of the one it had.
  void Refresh(DrawObject* object);
  // The same, done by the next search, refresh, unlink or IndexSome: an
  // object changed many times between two searches (a text typed into) is
  // measured once. The object must stay alive while it is listed.
  void RefreshLater(DrawObject* object);
  // The object now draws in `added` (at the index's zoom) too, as well as
  // where it drew: points appended to a stroke, measured without the rest.
  void Grow(DrawObject* object, const DrawnExtent& added);
  // The objects that may draw inside any of the areas, bottom first, each
  // once: those that meet an area and those without a bound. Where the
  // positions cannot tell the stacking order (they repeat or go down), the
  // index ranks the list's nodes by one walk, kept until nodes are linked
  // or change places. False when an object stands twice: then the list
  // must be walked.
  bool Collect(const std::vector<PixelBox>& areas, std::vector<DrawObject*>* found);

 private:
  static constexpr int8_t kNowhere = -1, kUnbounded = -2;  // levels without a grid
  // Sides of 16 bits: a box within the page, or an object's corners.
  struct PageBox {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Meets(const PixelBox& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
    bool operator==(const PageBox& o) const {
      return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
  };
  // A located entry holds where its object draws at the zoom; a scaling
  // one its corners and line width, from which every zoom's box follows.
  // A filled rectangle and ellipse keep their own kinds of box.
  static constexpr int8_t kFilledArc = -4, kFilledBox = -3, kLocated = -2, kFilled = -1;
  struct Entry {
    PageBox box;
    int8_t level = kNowhere;
    int8_t stroke = kLocated;  // kLocated, a kind of fill or a line width
    uint8_t heads = 0;         // ScalingExtent::heads
    bool operator==(const Entry& o) const {
      return box == o.box && level == o.level && stroke == o.stroke && heads == o.heads;
    }
  };
  // The box and the object are copied, so that a search reads nothing
  // but the cells it looks in and the objects it takes.
  struct Cell {
    PageBox box;
    DrawObject* object;
  };
  struct Grid {
    int shift, columns, rows;  // cells of 1 << shift pixels
    std::vector<std::vector<Cell>> cells;
  };
  void Build();
  void Flush();
  void LocateAgain(uint32_t slot);
  void Add(DisplayNode* node);
  // The entry, and where it draws now (DrawnBox of it) in drawn.
  Entry Locate(DrawObject* object, PageBox* drawn) const;
  // Where the entry's object draws at the zoom, within the page.
  PageBox DrawnBox(const Entry& entry) const;
  static int8_t LevelOf(const PageBox& box);
  static PageBox PageBoxOf(const PixelBox& box);  // the part within the page
  void Insert(uint32_t slot);
  void Insert(uint32_t slot, const PageBox& drawn);  // drawn: DrawnBox of its entry
  void Erase(uint32_t slot);
  // The columns and rows of the grid's cells that a box meets.
  struct CellSpan {
    int c1, r1, c2, r2;
  };
  template <class Box>
  static CellSpan SpanOf(const Grid& grid, const Box& box);
  template <class Box, class Visit>
  static void ForCells(Grid& grid, const Box& box, Visit visit);
  void CheckOrder(DisplayNode* node);
  void Rank();

  DisplayList* list_;
  DisplayIndex** holder_ = nullptr;
  float zoom_;
  bool built_ = false;
  bool ordered_ = true;   // the positions' keys ascend with the list
  bool twice_ = false;    // an object stands in the list twice
  bool ranked_ = false;   // ranks_ holds each slot's place in the list
  std::vector<uint64_t> ranks_;
  bool relocating_ = false;  // the entries are of another zoom
  std::vector<DisplayNode*> pending_;  // linked since the last search or refresh
  std::vector<DrawObject*> stale_;     // to be refreshed by the next one
  size_t next_ = 0;                   // pending_ before it are indexed
  ObjectSlots slots_;
  std::vector<Grid> grids_;  // finest first
  std::vector<Cell> unbounded_;
  // By slot: the node of the object (a node keeps its object) and where it
  // is indexed. Slots of objects gone are used again.
  std::vector<DisplayNode*> nodes_;
  std::vector<Entry> entries_;
  std::vector<uint32_t> freeSlots_;
};
