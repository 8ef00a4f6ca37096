// Grouping by data units: a group made of objects already on the page, and
// its dissolving, which can be undone like a deletion.
#pragma once

class TavoPageList;

// The objects that the member numbers find (those that find nothing are
// left out, and one named again counts once) become group n, added to the
// current layer; the members stay in the layer too. A group that would
// hold an object numbered n, itself or under a member, is not made.
// The group shows its members, but those that a deletion of their own
// hides; what it shows that was hidden (a member of a deleted group, an
// object of an overlay page not shown) is drawn at once, nothing else.
void CreateGroup(TavoPageList* doc, int p, int n, const int* members, int count);
// Puts the members of group n back into the current layer as themselves and
// remembers the group as deleted; a member that a deletion of its own hides
// stays hidden and out of the layer. Draws only what it shows that was
// hidden.
void DissolveGroup(TavoPageList* doc, int p, int n);
