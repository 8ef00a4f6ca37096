// What the backing pixmap shows and what has changed on it since, so that
// the redraw after a change repaints only the area the change touched. A
// handler tells each object it changes, before and after the change, then
// asks for the redraw; where the area is large or not known, or the pixmap
// shows another page, zoom or background, the whole page is redrawn.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "document/DrawnExtent.h"

class DrawObject;
class TavoPage;
class TextItem;

// Set by the full redraw: the pixmap now shows the page at the zoom.
void NoteFullRedraw(TavoPage* page, float zoom);
// The object (every member, for a group) as it now is: its extent is
// indexed again, and on the page shown it joins the area to repaint.
void NoteObject(TavoPage* page, DrawObject* object);
// The object (every member, for a group) whose drawing changes where it
// already draws: on the page shown its area joins the area to repaint; its
// extent, which has not changed, stays indexed as it is.
void NoteDrawing(TavoPage* page, DrawObject* object);
// A point-list object whose points from `from` on were just appended: it
// is indexed again, and on the page shown what they add joins the area.
void NoteAppendedPoints(TavoPage* page, DrawObject* object, int from);
// An item of the text, whose characters are to change or have changed from
// `alike` (null: it drew nothing): the text is indexed again, and on the
// page shown the part of the item that differs joins the area.
void NoteItemText(TavoPage* page, DrawObject* text, TextItem* item, const std::string* alike);
// The item of the text has only gained characters after those it drew
// (`before`; null: it drew nothing), in the same font and places: the
// text is indexed again before the next search, and on the page shown,
// when the text is on top and nothing else waits to be repainted, the text
// is drawn over itself (what it drew stays, the new ink is added;
// RedrawChanged flushes it), else what they ink joins the area.
void NoteGrownText(TavoPage* page, DrawObject* text, TextItem* item, const std::string* before);
// The objects that a deletion of the selected would hide.
void NoteSelected(TavoPage* page);
// A change on the page whose area is not known: the next redraw is whole.
void NoteUnknown(TavoPage* page);
// The page's objects were measured again for the zoom (a zoom scales the
// texts of every page): its index, when it has one, finds them where they
// draw at that zoom, once it is next asked.
void RezoomExtents(TavoPage* page, float zoom);
// The shown page's index finds them now: called once a zoom's redraw has
// gone to the server, which draws meanwhile.
void RelocateShownPage();

// Indexes up to `most` objects of the shown page that its index has not
// taken yet; true when none is left (or no page is shown).
bool IndexShownPage(size_t most);

// The redraw after the object was raised to the top of the page: what was
// noted before is repainted, then the object, on top of everything it
// meets, is drawn over the page alone (a group: its members' area
// repainted). Whole, as every redraw, without partial redraws.
void RedrawRaised(TavoPage* page, DrawObject* object);

// The redraw of a page after a change: the area changed since the pixmap
// last showed it, or the whole page.
void RedrawChanged(TavoPage* page);

// False: every redraw is whole (the reference the partial redraw is
// compared with).
extern bool PartialRedraws;
