/*
 * Answers Write's questions from an object's type code, size, visible flag and DeletionHides:
 * whether the object gets an element, whether that element has a position, and whether a member or
 * layer object is left out.
 */
#include "objects/WrittenElements.h"

#include "objects/DrawObject.h"
#include "objects/GroupMembership.h"

bool WritesElement(DrawObject* object) {
  switch (object->GetType()) {
    case TYPE_FILLED_RECT:
    case TYPE_OUTLINE_RECT:
    case TYPE_FILLED_CIRC:
    case TYPE_OUTLINE_CIRC:
      return object->width != 0 && object->height != 0;
    case TYPE_LINE:
      // A line needs only one nonzero extent; width 0 with height 5 is a vertical line.
      return object->width != 0 || object->height != 0;
    case TYPE_ARROW:
    case TYPE_FREEHAND:
    case TYPE_POLYLINES:
    case TYPE_FILLED_POLY:
    case TYPE_IMAGE:
    case TYPE_PAGE_OBJECT:
    case TYPE_CHAR:
    case TYPE_FORMEL:
    case TYPE_POINTER:
    case TYPE_GROUP:
      return true;
    case TYPE_TEXT:
      return object->HasWrittenContent();
    default:
      return false;
  }
}

bool WritesPosition(DrawObject* object) {
  switch (object->GetType()) {
    case TYPE_ARROW:
    case TYPE_POINTER:
    case TYPE_GROUP:
      return false;
    default:
      return WritesElement(object);
  }
}

bool WritesMember(const DrawObject* group, const DrawObject* member) {
  // A hidden member is still written when its group is hidden too, unless a deletion hides it.
  return member->visible || (!group->visible && !DeletionHides(member));
}

bool WritesLayerObject(const DrawObject* object) {
  return object->visible || !DeletionHides(object);
}
