// The positions that a page's file gives its objects.
#pragma once
#include <unordered_set>

class DrawObject;
class TavoPage;

// Adds every object that the groups in the page's layers and in its
// overlay pages' layers write as their members.
void CollectPageGroupMembers(TavoPage* page, std::unordered_set<DrawObject*>* found);

// Numbers the objects that the page writes with a position attribute 1, 2,
// 3 ... in display order, with no gaps: reading the file places them in
// that order and numbering the result again gives the same numbers, so a
// document written, read and written again comes out the same. Objects
// written without a position (groups, arrows) and objects not written at
// all (taken out of their layer, or of zero size) keep their place with
// the number of the written object below them.
void NumberWrittenPositions(TavoPage* page);
