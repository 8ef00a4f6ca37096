// Writing the containers of a document as tagged text; the objects write
// their own elements.
#include <cstdio>
#include <unordered_set>

#include "base/TagEscapes.h"
#include "document/GroupMembers.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "document/WrittenPositions.h"
#include "objects/DrawObject.h"

namespace {

const char* Shown(const char* text) { return text ? text : ""; }

// Writes every element of the list, first to last.
template <class Element>
void WriteEach(const TavoList* list, FILE* out) {
  list->ForEach([out](void* element) { static_cast<Element*>(element)->Write(out); });
}

}  // namespace

void TavoPageList::Write(FILE* out) {
  if (Count() == 0) return;
  fprintf(out, "<DOC orient=bottomleft>\n");
  for (Template* t = templates ? templates->first : nullptr; t; t = t->next) t->Write(out);
  WriteEach<TavoPage>(this, out);
  fprintf(out, "</DOC>\n");
}

void TavoPage::Write(FILE* out) {
  fprintf(out, "<PAGE backg=%d name=\"", backg);
  // An empty last value reads as a blank, so that is what is written.
  WriteQuotedValue(out, *Shown(name) || pageTemplate ? Shown(name) : " ");
  if (pageTemplate) {
    fputs("\" template=\"", out);
    WriteQuotedValue(out, Shown(pageTemplate->name));
  }
  fputs("\">\n", out);
  // The positions written give the stacking order as 1, 2, 3 ... from the
  // bottom.
  NumberWrittenPositions(this);
  WriteEach<TavoDrawList>(this, out);
  if (overlays) overlays->Write(out);
  fprintf(out, "</PAGE>\n");
}

// A group that the receiver builds leaves its members in the layer as
// well; the group's element writes them, so the layer does not.
void TavoDrawList::Write(FILE* out) {
  fprintf(out, "<LAYER orient=bottomleft>\n");
  std::unordered_set<DrawObject*> inGroups;
  ForEach([&inGroups](void* element) {
    CollectMembersUnder(static_cast<DrawObject*>(element), &inGroups);
  });
  ForEach([out, &inGroups](void* element) {
    DrawObject* object = static_cast<DrawObject*>(element);
    if (!inGroups.count(object)) object->Write(out);
  });
  fprintf(out, "</LAYER>\n");
}

void TavoOverlayList::Write(FILE* out) {
  if (Count() == 0) return;
  fprintf(out, "<DOC orient=bottomleft>\n");
  WriteEach<TavoOverlay>(this, out);
  fprintf(out, "</DOC>\n");
}

void TavoOverlay::Write(FILE* out) {
  fprintf(out, "<PAGE backg=%d resistant=%d name=\"preview\">\n", 7,
          static_cast<int>(static_cast<signed char>(resistant)));
  WriteEach<TavoDrawList>(this, out);
  fprintf(out, "</PAGE>\n");
}

void Template::Write(FILE* out) {
  fputs("<TEMPLATE name=\"", out);
  WriteQuotedValue(out, Shown(name));
  fputs("\">\n", out);
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object) node->object->Write(out);
  fprintf(out, "</TEMPLATE>\n");
}

void Template::WriteItems(FILE* out) {
  for (DisplayNode* node = first; node; node = node->next)
    if (node->object) node->object->WriteTemplate(out);
}
