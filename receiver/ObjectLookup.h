// Pages and objects named by number in data units. Numbers need not be
// unique: each search gives the first match in its order.
#pragma once
#include <cstddef>
#include <vector>

class DrawObject;
class TavoDrawList;
struct ListNode;
class TavoPage;
class TavoPageList;

// The first page numbered n; a new empty page numbered n, appended at the
// end, when there is none. Neither the current page nor the window changes.
TavoPage* FindOrCreatePage(TavoPageList* doc, int n);
// The object numbered n in the page's current layer, then in the current
// layer of each overlay page (active or not); a text answers for any of its
// items, a group member for itself. Null when there is none.
DrawObject* FindObject(TavoPage* page, int n);
// Indexes up to `most` numbers of the page's current layer that FindObject
// has not indexed yet; true when none is left.
bool IndexNumbersOf(TavoPage* page, size_t most);
// Indexes what has come since the last call: the objects of the page shown
// for repaints, the numbers of the current page for look-ups. Called once
// for each batch of units, so that the first change after a burst finds
// the indexes as ready as on a settled page.
void IndexArrivals();
// The layer's nodes whose object is numbered first to last, in list order,
// appended to out through the layer's index; false, and nothing appended,
// when the range has more numbers than the layer has nodes (a walk is as
// cheap then).
bool NodesNumbered(TavoDrawList* layer, int first, int last, std::vector<ListNode*>& out);
// Numbers the unnumbered objects of the current page of TheDocument from the
// page's counter, and those of its overlay pages, which it hides.
void NumberNewObjects(int ignored = 0);

// Without a caller in the receiver.
void SelectObjectByNumber(TavoPageList* doc, int ignored, int n);
void DeselectCurrentLayer(TavoPageList* doc);
