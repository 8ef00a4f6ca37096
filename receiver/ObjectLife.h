// Who may destroy a received object. Taking an object out of a layer never
// destroys it: it may still be held elsewhere, and this is the one judge
// of whether anything still does. Every path that destroys received
// objects asks it.
#pragma once
#include <vector>

class DrawObject;
class TavoPage;
class TavoPageList;

// Whether anything holds the object: a layer of any page or overlay page
// (shown or not), a template of the document, a group, the deleted list or
// the document's telepointer.
bool ObjectHeld(const TavoPageList* doc, const DrawObject* object);

// Destroys those of the objects that nothing holds, each taken out of the
// page's display list; a group that goes takes with it the members that
// nothing else holds, nested ones included. The others stay alive as they
// are.
void DestroyUnheld(TavoPage* page, const TavoPageList* doc, const std::vector<DrawObject*>& objects);
