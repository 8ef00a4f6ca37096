// Several drawing objects bound together so that they are moved, shown,
// hidden, hit, copied, numbered and written as one. The group does not own
// its members: they stay in the page's display list and are drawn there
// as themselves.
#pragma once
#include "objects/DrawObject.h"

class GroupObject : public DrawObject {
 public:
  // Keeps a copy of the first `count` entries of the array (null entries
  // and repetitions of a member are left out), marks each member -1 and
  // shows it (but one that a deletion of its own hides, DrawObject::deleted,
  // with what lies under it: so does Show, and Clone leaves it out). Every operation below reaches each object under the group
  // once, however many nested groups hold it.
  GroupObject(DrawObject* const* members, int count, int number);
  // Members go back to selection 0 and stay alive; members destroyed
  // before the group have already left it.
  ~GroupObject() override;
  GroupObject(const GroupObject&) = delete;
  GroupObject& operator=(const GroupObject&) = delete;

  GroupObject* Clone() override;
  int GetType() override { return TYPE_GROUP; }
  void Write(FILE* out) override;
  void WritePostScript(FILE*) override {}
  MessageRecord* Encode(int page, int* length) override;
  // The group, then its members depth first, take consecutive numbers; the
  // counter is left at the last of them.
  void SetNumber(int* counter) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void DrawHandles(float zoom) override;
  void Move(int dx, int dy) override;
  void GetBBox(int* x1, int* y1, int* x2, int* y2) override;
  int Contains(int px, int py) override;
  void WriteTemplate(FILE*) override {}
  void Show() override;
  void Hide() override;

  virtual void Layout() {}

  // Takes every entry of this member out of the array (it is being
  // destroyed).
  void DropMember(DrawObject* member);

  DrawObject** members;  // count entries and a null; the array is the group's
  int count;

 private:
  void SetShown(bool shown);
};
