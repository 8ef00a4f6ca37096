// Pages and objects named by number in data units. Numbers need not be
// unique: each search gives the first match in its order.
#pragma once

class DrawObject;
class TavoPage;
class TavoPageList;

// The first page numbered n; a new empty page numbered n, appended at the
// end, when there is none. Neither the current page nor the window changes.
TavoPage* FindOrCreatePage(TavoPageList* doc, int n);
// The object numbered n in the page's current layer, then in the current
// layer of each overlay page (active or not); a text answers for any of its
// items, a group member for itself. Null when there is none.
DrawObject* FindObject(TavoPage* page, int n);
// Numbers the unnumbered objects of the current page of TheDocument from the
// page's counter, and those of its overlay pages, which it hides.
void NumberNewObjects(int ignored = 0);

// Without a caller in the receiver.
void SelectObjectByNumber(TavoPageList* doc, int ignored, int n);
void DeselectCurrentLayer(TavoPageList* doc);
