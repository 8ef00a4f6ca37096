// What a change has damaged on the pixmap, and the repaint it needs.
#include "receiver/PageDamage.h"

#include <memory>

#include "base/Palette.h"
#include "document/AppendedAreas.h"
#include "document/DisplayIndex.h"
#include "document/GroupMembers.h"
#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "objects/FreeHand.h"
#include "receiver/Globals.h"
#include "receiver/PageDisplay.h"

bool PartialRedraws = true;

namespace {

// Repaints of more than this share of the page are done whole.
constexpr long long kMostArea = kPageWidth * kPageHeight * 2 / 5;
// More areas than this are joined into one.
constexpr size_t kMostAreas = 16;
// More areas of appended segments than this wait joined into one.
constexpr size_t kMostAppendedAreas = 4096;
const PixelBox kPage{0, 0, kPageWidth, kPageHeight};

struct Shown {
  TavoPage* page = nullptr;
  // Null when the pixmap shows nothing known, also once the page is gone:
  // the page's index clears it as it goes.
  DisplayIndex* index = nullptr;
  float zoom = 1.0f;
  const void* pageTemplate = nullptr;
  int backg = 0;
  bool unknown = false;  // something changed where, is not known
  std::vector<PixelBox> areas;
  // The areas of appended segments, kept apart: many small boxes along
  // the strokes, which joined would cover the page.
  std::vector<PixelBox> appended;
};
Shown TheShown;

DisplayIndex* IndexOf(TavoPage* page) {
  return page ? dynamic_cast<DisplayIndex*>(page->displayList->watcher.get()) : nullptr;
}

// The page the pixmap shows.
bool IsShown(TavoPage* page) {
  return page && TheShown.index && TheShown.page == page;
}

void AddArea(const DrawnExtent& extent) {
  if (!extent.bounded) {
    TheShown.unknown = true;
    return;
  }
  PixelBox cut = extent.box.Within(kPage);
  if (cut.Empty()) return;
  std::vector<PixelBox>& areas = TheShown.areas;
  // A change notes its object before and after: the same box twice, or two
  // that overlap (a move). Joined where the join holds no more than the two
  // apart, they are searched and repainted once.
  for (size_t i = 0; i < areas.size();) {
    PixelBox joined = cut;
    joined.Join(areas[i]);
    if (joined.Area() > cut.Area() + areas[i].Area()) {
      ++i;
      continue;
    }
    cut = joined;
    areas[i] = areas.back();
    areas.pop_back();
    i = 0;  // the larger box may now take one passed over
  }
  areas.push_back(cut);
  // Units that draw at once and never redraw would grow the list without end.
  if (areas.size() > 4 * kMostAreas) areas.assign(1, Joined(areas));
}

bool SameAsShown(TavoPage* page) {
  const float zoom = TheDocument ? TheDocument->zoom : 1.0f;
  return IsShown(page) && TheShown.zoom == zoom && TheShown.backg == page->backg &&
         TheShown.pageTemplate == page->pageTemplate;
}

// The page shown is as it was last drawn and nothing waits to be
// repainted: an object on top may draw over it at once.
bool NothingWaits(TavoPage* page) {
  return PartialRedraws && SameAsShown(page) && !TheShown.unknown && TheShown.areas.empty() &&
         TheShown.appended.empty();
}

}  // namespace

void NoteFullRedraw(TavoPage* page, float zoom) {
  TheShown = Shown{};
  if (!page || !PartialRedraws) return;
  // Every change of an extent refreshes the page's index, shown or not; at
  // another zoom it knows other extents.
  DisplayIndex* index = IndexOf(page);
  if (!index || index->Zoom() != zoom)
    page->displayList->watcher = std::make_unique<DisplayIndex>(page->displayList, zoom);
  TheShown.page = page;
  TheShown.index = IndexOf(page);
  TheShown.index->HeldBy(&TheShown.index);
  TheShown.zoom = zoom;
  TheShown.pageTemplate = page->pageTemplate;
  TheShown.backg = page->backg;
}

void NoteObject(TavoPage* page, DrawObject* object) {
  if (!page || !object) return;
  DisplayIndex* index = IndexOf(page);
  if (index)
    ForEachPart(object, [index](DrawObject* part) {
      index->Refresh(part);
      return true;
    });
  NoteDrawing(page, object);
}

void NoteDrawing(TavoPage* page, DrawObject* object) {
  if (page && object && IsShown(page)) AddArea(ExtentOf(object, TheShown.zoom));
}

void NoteAppendedPoints(TavoPage* page, DrawObject* object, int from) {
  if (!page || !object) return;
  if (DisplayIndex* index = IndexOf(page))
    index->Grow(object, AppendedExtent(object, from, index->Zoom()));
  if (!IsShown(page)) return;
  // A stroke on top draws what it adds itself, when nothing else waits to
  // be repainted before it.
  FreeHand* stroke = dynamic_cast<FreeHand*>(object);
  if (NothingWaits(page) && DrawAppendedNow(page, stroke, from)) return;
  bool bounded = true;
  std::vector<PixelBox> areas = AppendedAreas(object, from, TheShown.zoom, kPage, &bounded);
  if (!bounded) TheShown.unknown = true;
  std::vector<PixelBox>& appended = TheShown.appended;
  appended.insert(appended.end(), areas.begin(), areas.end());
  // Appends that are never followed by a redraw would grow the list without end.
  if (appended.size() > kMostAppendedAreas) {
    AddArea(DrawnExtent{true, Joined(appended)});
    appended.clear();
  }
}

void NoteItemText(TavoPage* page, DrawObject* text, TextItem* item, const std::string* alike) {
  if (!page || !text) return;
  if (DisplayIndex* index = IndexOf(page)) index->Refresh(text);
  if (IsShown(page)) AddArea(ChangedItemExtent(text, item, TheShown.zoom, alike));
}

void NoteGrownText(TavoPage* page, DrawObject* text, TextItem* item, const std::string* before) {
  if (!page || !text) return;
  // Typed character by character, a text is measured whole once, when the
  // index is next searched.
  if (DisplayIndex* index = IndexOf(page)) index->RefreshLater(text);
  if (!IsShown(page)) return;
  const DrawnExtent added = ChangedItemExtent(text, item, TheShown.zoom, before);
  // Drawn over itself, it leaves nothing to repaint.
  if (added.bounded && NothingWaits(page) && DrawOnTopNow(page, text)) return;
  AddArea(added);
}

void NoteSelected(TavoPage* page) {
  if (!page) return;
  // The layers keep their marked objects: no walk of the whole page.
  for (TavoDrawList* layer : page->SelectionLayers(true)) {
    if (layer->SelectedCount() == 0) continue;  // group members stay marked
    for (DrawObject* object : layer->MarkedObjects())
      if (object->selection == 1) NoteObject(page, object);
  }
}

void NoteUnknown(TavoPage* page) {
  if (IsShown(page)) TheShown.unknown = true;
}

void RezoomExtents(TavoPage* page, float zoom) {
  if (DisplayIndex* index = IndexOf(page)) index->Rezoom(zoom);
}

void RelocateShownPage() {
  if (TheShown.index) TheShown.index->Relocate();
}

bool IndexShownPage(size_t most) {
  return !TheShown.index || TheShown.index->IndexSome(most);
}

void RedrawChanged(TavoPage* page) {
  if (!PartialRedraws || !SameAsShown(page) || TheShown.unknown) {
    RedrawPage(page);
    return;
  }
  std::vector<PixelBox> areas;
  areas.swap(TheShown.areas);
  long long area = 0;
  for (const PixelBox& box : areas) area += box.Area();
  if (area > kMostArea) {
    RedrawPage(page);
    return;
  }
  if (areas.size() > kMostAreas) areas.assign(1, Joined(areas));
  // Appended segments repaint their own reach, however far they spread.
  areas.insert(areas.end(), TheShown.appended.begin(), TheShown.appended.end());
  TheShown.appended.clear();
  RepaintAreas(page, TheShown.index, areas);
}

void RedrawRaised(TavoPage* page, DrawObject* object) {
  if (!object || !PartialRedraws || GroupMembers(object)) {
    if (object) NoteDrawing(page, object);
    RedrawChanged(page);
    return;
  }
  RedrawChanged(page);
  if (object->visible) DrawObjectNow(page, object);
}
