/*
 * Turns an element of a tagged file into a drawing object by trying the named readers in table
 * order, refusing any element whose own depth plus the depth of the open page files passes
 * kMaxElementDepth. NestedFileDepth adds a naming element's depth while it lives and restores the
 * old sum when it goes, so it must enclose the reading of the named file. ElementReading gathers
 * the attribute reads and the flip of bottom-measured y into page y.
 */
#include "document/ObjectFactory.h"

#include <cstring>
#include <vector>

#include "base/Zoom.h"
#include "document/Application.h"
#include "document/ElementReaders.h"
#include "document/ReadBudget.h"
#include "document/TagFile.h"
#include "document/TagValues.h"
#include "objects/GroupObject.h"

namespace {

// The depth of the element that named the page file being read, summed
// over the page files that are open.
int outerDepth = 0;

struct NamedReader {
  const char* name;
  ElementReader read;
};

// In the order the readers are tried.
const NamedReader kReaders[] = {
    {"LINE", ReadLine},           {"CHAR", ReadChar},
    {"FORMEL", ReadFormel},       {"TEXT", ReadText},
    {"FREEHAND", ReadFreeHand},   {"FILLEDPOLY", ReadFilledPoly},
    {"POLYLINES", ReadPolyLines}, {"ARROW", ReadArrow},
    {"OUTLINERECT", ReadOutLineRect}, {"OUTLINECIRC", ReadOutLineCirc},
    {"FILLEDCIRC", ReadFilledCirc}, {"FILLEDRECT", ReadFilledRect},
    {"POINTER", ReadPointer},     {"IMAGE", ReadImage},
    {"BIMAGE", ReadImage},        {"TAVOPAGE", ReadPageFile},
    {"GROUP", ReadGroup},
};

}  // namespace

DrawObject* CreateObject(TagNode* element, int flip, const char* directory) {
  if (!element || !element->name) return nullptr;
  // Counted before the depth test, so a refused element still counts.
  NoteElementBuilt();
  // Summed in long long so that a huge depth cannot overflow int.
  if (static_cast<long long>(element->depth) + outerDepth > kMaxElementDepth) return nullptr;
  for (const NamedReader& reader : kReaders)
    if (strcmp(element->name, reader.name) == 0) return reader.read({element, flip}, directory);
  return nullptr;
}

NestedFileDepth::NestedFileDepth(const TagNode* naming) : saved_(outerDepth) {
  long long depth = static_cast<long long>(outerDepth) + (naming ? naming->depth : 0);
  // Capped at one past the limit: every element read inside then fails the test, and the int never
  // overflows.
  outerDepth = depth > kMaxElementDepth ? kMaxElementDepth + 1 : static_cast<int>(depth);
}

NestedFileDepth::~NestedFileDepth() { outerDepth = saved_; }

int ElementReading::Int(const char* key, int fallback) const {
  return IntAttribute(element, key, fallback);
}

float ElementReading::Float(const char* key, float fallback) const {
  return FloatAttribute(element, key, fallback);
}

const char* ElementReading::Text(const char* key) const { return element->GetAttribute(key); }

int ElementReading::BoxY() const {
  // With no flip, or no y attribute, the y is read unflipped.
  if (flip == 0 || !Text("y")) return PlainY();
  // The box's height comes off too: flip 1024, y 100, height 50 gives 874.
  return SaturateInt(static_cast<long long>(flip) - Int("y") - Int("height"));
}

int ElementReading::TextY() const {
  // No height here: flip 1024, y 100 gives 924.
  if (flip == 0 || !Text("y")) return PlainY();
  return SaturateInt(static_cast<long long>(flip) - Int("y"));
}

DrawObject* ElementReading::Placed(DrawObject* object) const {
  if (object) object->position = Int("position");
  return object;
}

// Members are read with the group's own flip; children that make no object
// are left out. At most count children are looked at.
DrawObject* ReadGroup(const ElementReading& element, const char* directory) {
  int count = element.Int("count");
  std::vector<DrawObject*> members;
  int taken = 0;
  // taken counts children looked at, not members made, so a count of zero or less reads no child.
  for (TagNode* child = element.element->firstChild; child && taken < count;
       child = child->next, ++taken)
    if (DrawObject* member = CreateObject(child, element.flip, directory)) members.push_back(member);
  return new GroupObject(members.data(), static_cast<int>(members.size()), -1);
}

Application* ReadApp(TagNode* element, const char* directory) {
  if (!element || !element->name || strcmp(element->name, "APP") != 0) return nullptr;
  return new Application(IntAttribute(element, "begin", 0), IntAttribute(element, "end", 0),
                         directory ? directory : "./", element->GetAttribute("filename"), -1);
}
