/*
 * Appends a template at the end of the list and renames it after its place.
 */
#include "document/TemplateList.h"

#include <cstdio>
#include <cstdlib>

#include "document/Template.h"

void TemplateList::Add(Template* added) {
  if (!added) return;
  int place = 0;
  Template* tail = nullptr;
  for (Template* t = first; t; t = t->next, ++place) tail = t;
  added->prev = tail;
  added->next = nullptr;
  if (tail) tail->next = added;
  else first = added;
  // The old name is freed first. For example, with two templates already listed, the new one is
  // named "Template02".
  free(added->name);
  added->name = static_cast<char*>(malloc(20));
  snprintf(added->name, 20, "Template%2.2d", place);
}
