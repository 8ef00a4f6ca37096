// Writing every element of a container, first to last. The elements are
// stored untyped: each goes back to the type it was stored as.
#pragma once
#include <cstdio>

#include "document/TavoList.h"

template <class Element>
void WriteEach(const TavoList* list, FILE* out) {
  list->ForEach([out](void* element) { static_cast<Element*>(element)->Write(out); });
}

template <class Element>
void WritePostScriptEach(const TavoList* list, FILE* out) {
  list->ForEach([out](void* element) { static_cast<Element*>(element)->WritePostScript(out); });
}
