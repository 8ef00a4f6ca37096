// Groups: members moved, drawn, hit, copied (Clone) and written as one.
#include "objects/GroupObject.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/EncodeRecord.h"
#include "base/PageFraction.h"
#include "base/PointerSet.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/GroupMembership.h"
#include "objects/WrittenElements.h"
#include "objects/WrittenOnce.h"

namespace {
constexpr int kEncodedMembers = 500;  // room in a group record
constexpr size_t kGroupRecordLength = 4048;
constexpr int kGroupWireCode = 10;  // a group travels as type 10, not 200

enum class Visit { kEnter, kLeave, kLeaf, kRepeat };

GroupObject* AsGroup(DrawObject* object) {
  return object->GetType() == TYPE_GROUP ? dynamic_cast<GroupObject*>(object) : nullptr;
}

// Visits every distinct object under the group depth first, in member
// order: a nested group once before its members (kEnter) and once after
// them (kLeave), any other member once (kLeaf). An object reached again,
// through another nested group that holds it too, is only reported
// (kRepeat) and not entered, so no walk costs more than the objects under
// the group. An explicit stack, because groups nested through data units
// have no depth limit. The visitor returns false to stop the walk;
// WalkMembers then returns false. A member for which walks(holder, member)
// is false is passed over as if its holder did not hold it.
template <class Visitor, class Walks>
bool WalkMembers(GroupObject* group, Visitor visit, Walks walks) {
  struct Frame {
    GroupObject* group;
    int next;
  };
  std::vector<Frame> stack{{group, 0}};
  PointerSet seen(static_cast<size_t>(group->count) + 1);
  seen.Insert(group);
  while (!stack.empty()) {
    Frame& top = stack.back();
    DrawObject* member = top.next < top.group->count ? top.group->members[top.next] : nullptr;
    if (!member) {
      GroupObject* done = top.group;
      stack.pop_back();
      if (!stack.empty() && !visit(done, Visit::kLeave)) return false;
      continue;
    }
    top.next++;
    if (!walks(top.group, member)) continue;
    if (!seen.Insert(member)) {
      if (!visit(member, Visit::kRepeat)) return false;
    } else if (GroupObject* inner = AsGroup(member)) {
      if (!visit(member, Visit::kEnter)) return false;
      stack.push_back({inner, 0});
    } else if (!visit(member, Visit::kLeaf)) {
      return false;
    }
  }
  return true;
}

template <class Visitor>
bool WalkMembers(GroupObject* group, Visitor visit) {
  return WalkMembers(group, visit, [](GroupObject*, DrawObject*) { return true; });
}

// A member hidden by its own deletion stays out of what shows the group and
// of its copies, with everything under it, until its own undo.
bool NotDeleted(GroupObject*, DrawObject* member) { return !member->deleted; }

int Next(int n) { return static_cast<int>(static_cast<unsigned>(n) + 1u); }
}  // namespace

GroupObject::GroupObject(DrawObject* const* given, int n, int number) : DrawObject() {
  x = kPageWidth;
  y = kPageHeight;
  long long right = 0, bottom = 0;
  count = 0;
  const int wanted = given && n > 0 ? n : 0;
  members = new DrawObject*[wanted + 1];
  // Each member counts once, at its first place; a repeated one would be
  // moved, drawn and copied once for every time it is named.
  PointerSet taken(static_cast<size_t>(wanted) + 1);
  taken.Insert(this);
  for (int i = 0; i < wanted; i++) {
    DrawObject* member = given[i];
    if (!member) continue;  // a null would end the array early
    if (!taken.Insert(member)) continue;
    members[count++] = member;
    AddGroupMember(member, this);
    member->selection = -1;
    x = std::min(x, member->x);
    y = std::min(y, member->y);
    right = std::max(right, static_cast<long long>(member->x) + member->width);
    bottom = std::max(bottom, static_cast<long long>(member->y) + member->height);
  }
  members[count] = nullptr;
  Show();
  width = SaturateInt(right - x);
  height = SaturateInt(bottom - y);
  selection = 0;
  this->number = number;
}

GroupObject::~GroupObject() {
  for (int i = 0; i < count; i++) {
    members[i]->selection = 0;
    RemoveGroupMember(members[i], this);
  }
  delete[] members;
}

void GroupObject::DropMember(DrawObject* member) {
  int kept = 0;
  for (int i = 0; i < count; i++)
    if (members[i] != member) members[kept++] = members[i];
  count = kept;
  members[count] = nullptr;
}

GroupObject* GroupObject::Clone() {
  // Each nested group is rebuilt from its members' clones once they are all
  // made; an object that two nested groups share is copied once and shared
  // by their copies. A member deleted on its own has no clone.
  std::vector<std::vector<DrawObject*>> clones(1);
  std::unordered_map<DrawObject*, DrawObject*> copies;
  auto keep = [&](DrawObject* original, DrawObject* copy) {
    if (!copy) return;  // objects that are not copied are left out
    copy->position = original->position;
    copies.emplace(original, copy);
    clones.back().push_back(copy);
  };
  WalkMembers(this, [&](DrawObject* member, Visit visit) {
    if (visit == Visit::kEnter) {
      clones.emplace_back();
    } else if (visit == Visit::kLeave) {
      std::vector<DrawObject*> inner = std::move(clones.back());
      clones.pop_back();
      keep(member, new GroupObject(inner.data(), static_cast<int>(inner.size()), member->number));
    } else if (visit == Visit::kLeaf) {
      keep(member, static_cast<DrawObject*>(member->Clone()));
    } else {
      auto copy = copies.find(member);
      if (copy != copies.end()) clones.back().push_back(copy->second);
    }
    return true;
  }, NotDeleted);
  return new GroupObject(clones[0].data(), static_cast<int>(clones[0].size()), number);
}

// Each object once in the file: a member that an earlier group or layer
// wrote, or that a nested group wrote already, is left out here, and so is
// a member deleted after the group was made. The counts are those of the
// member elements written, so that reading the group back gives them again.
void GroupObject::Write(FILE* out) {
  WrittenOnce once;
  once.Claim(this);
  struct Planned {
    DrawObject* object;
    bool group;
    int count;   // member elements written, for a group
    size_t end;  // one past the last entry under it
  };
  std::vector<Planned> plan{{this, true, 0, 0}};
  std::vector<size_t> open{0};  // the groups being planned
  auto walks = [&once](GroupObject* holder, DrawObject* member) {
    return WritesMember(holder, member) && WritesElement(member) && !once.Claimed(member);
  };
  WalkMembers(
      this,
      [&](DrawObject* member, Visit visit) {
        if (visit == Visit::kRepeat) return true;  // written where it was met first
        if (visit == Visit::kLeave) {
          plan[open.back()].end = plan.size();
          open.pop_back();
          return true;
        }
        once.Claim(member);
        plan[open.back()].count++;
        plan.push_back({member, visit == Visit::kEnter, 0, plan.size() + 1});
        if (visit == Visit::kEnter) open.push_back(plan.size() - 1);
        return true;
      },
      walks);
  plan[0].end = plan.size();
  std::vector<size_t> closing;
  auto close = [&](size_t at) {
    while (!closing.empty() && plan[closing.back()].end <= at) {
      std::fputs("</GROUP>\n", out);
      closing.pop_back();
    }
  };
  for (size_t i = 0; i < plan.size(); i++) {
    close(i);
    const Planned& entry = plan[i];
    if (entry.group) {
      std::fprintf(out, "<GROUP count=%d>\n", entry.count);
      closing.push_back(i);
    } else {
      entry.object->Write(out);
    }
  }
  close(plan.size());
}

MessageRecord* GroupObject::Encode(int page, int* length) {
  MessageRecord* record =
      NewEncodedRecord(kGroupRecordLength, KIND_OBJECT, number, kGroupWireCode, page, length);
  // The record names as many members as it has room for, and says so.
  const int encoded = std::min(count, kEncodedMembers);
  record->PutWord(GroupFields::kFlagA, 1);
  record->PutWord(GroupFields::kFlagB, 1);
  record->PutWord(GroupFields::kCount, encoded);
  for (int i = 0; i < encoded; i++)
    record->PutWord(GroupFields::kMembers + GroupFields::kMemberStride * i, members[i]->number);
  return record;
}

void GroupObject::SetNumber(int* counter) {
  int n = *counter;
  number = n;
  n = Next(n);
  WalkMembers(this, [&n](DrawObject* member, Visit visit) {
    if (visit == Visit::kLeave || visit == Visit::kRepeat) return true;
    if (visit == Visit::kEnter) member->number = n;
    else member->SetNumber(&n);
    n = Next(n);
    return true;
  });
  *counter = static_cast<int>(static_cast<unsigned>(n) - 1u);
  NumbersChanged();
}

void GroupObject::Draw(float zoom, int dx, int dy) {
  const bool handles = static_cast<double>(zoom) == 1.0;
  WalkMembers(this, [&](DrawObject* member, Visit visit) {
    if (visit == Visit::kLeaf) member->Draw(zoom, dx, dy);
    else if (visit == Visit::kLeave && handles) member->DrawHandles(zoom);
    return true;
  });
  if (handles) DrawHandles(zoom);
}

void GroupObject::DrawShape(int dx, int dy, float zoom) {
  WalkMembers(this, [&](DrawObject* member, Visit visit) {
    if (visit == Visit::kLeaf) member->DrawShape(dx, dy, zoom);
    return true;
  });
}

StateRecord* GroupObject::SwapState(StateRecord* state) {
  StateRecord* previous = new StateRecord;
  previous->x = x;
  previous->y = y;
  if (!state) return previous;
  const int dx = SaturateInt(static_cast<long long>(state->x) - x);
  const int dy = SaturateInt(static_cast<long long>(state->y) - y);
  Move(dx, dy);  // each object under the group once
  x = state->x;
  y = state->y;
  return previous;
}

// Each member's handles, drawn with the member marked selected for the
// moment; a nested group passes the mark on to its own members.
void GroupObject::DrawHandles(float zoom) {
  if (selection != 1) return;
  WalkMembers(this, [zoom](DrawObject* member, Visit visit) {
    if (visit == Visit::kEnter) {
      member->selection = 1;
    } else if (visit == Visit::kLeave) {
      member->selection = -1;
    } else if (visit == Visit::kLeaf) {
      member->selection = 1;
      member->DrawHandles(zoom);
      member->selection = -1;
    }
    return true;
  });
}

void GroupObject::Move(int dx, int dy) {
  auto shift = [dx, dy](DrawObject* object) {
    object->x = SaturateInt(static_cast<long long>(object->x) + dx);
    object->y = SaturateInt(static_cast<long long>(object->y) + dy);
  };
  shift(this);
  WalkMembers(this, [&](DrawObject* member, Visit visit) {
    if (visit == Visit::kEnter) shift(member);
    else if (visit == Visit::kLeaf) member->Move(dx, dy);
    return true;
  });
}

void GroupObject::GetBBox(int* x1, int* y1, int* x2, int* y2) {
  *x1 = kPageWidth;
  *y1 = kPageHeight;
  *x2 = 0;
  *y2 = 0;
  WalkMembers(this, [&](DrawObject* member, Visit visit) {
    if (visit != Visit::kLeaf) return true;
    int mx1, my1, mx2, my2;
    member->GetBBox(&mx1, &my1, &mx2, &my2);
    *x1 = std::min(*x1, mx1);
    *y1 = std::min(*y1, my1);
    *x2 = std::max(*x2, mx2);
    *y2 = std::max(*y2, my2);
    return true;
  });
}

int GroupObject::Contains(int px, int py) {
  const bool missed = WalkMembers(this, [px, py](DrawObject* member, Visit visit) {
    return visit != Visit::kLeaf || !member->Contains(px, py);
  });
  return missed ? 0 : 1;
}

// The group and everything under it, nested groups included; showing
// passes over what a deletion of its own hides.
void GroupObject::SetShown(bool shown) {
  visible = shown ? 1 : 0;
  WalkMembers(
      this,
      [shown](DrawObject* member, Visit visit) {
        if (visit == Visit::kEnter) member->visible = shown ? 1 : 0;
        else if (visit == Visit::kLeaf && shown) member->Show();
        else if (visit == Visit::kLeaf) member->Hide();
        return true;
      },
      [shown](GroupObject* holder, DrawObject* member) {
        return !shown || NotDeleted(holder, member);
      });
}

void GroupObject::Show() { SetShown(true); }

void GroupObject::Hide() { SetShown(false); }
