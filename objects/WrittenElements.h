// What an object's element in a document file holds, as its Write decides.
#pragma once

class DrawObject;

// False for the objects that Write skips: rectangles and ellipses of zero
// width or height, lines of zero length, texts without characters, and
// objects without an element.
bool WritesElement(DrawObject* object);

// True when the element carries a position attribute (groups, arrows and
// the telepointer write none).
bool WritesPosition(DrawObject* object);

// False for a member hidden while its group is shown (it was deleted from
// the page after the group was made, or lies in an overlay page not shown)
// and for one that a deletion hides: the file must not bring it back.
bool WritesMember(const DrawObject* group, const DrawObject* member);
// False for an object of a layer that a deletion hides (its own, or that of
// a group holding it): it stays in the layer only for its undo.
bool WritesLayerObject(const DrawObject* object);
