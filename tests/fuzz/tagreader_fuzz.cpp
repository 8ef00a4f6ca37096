// Feeds arbitrary bytes to the tagged text reader and walks the tree it
// gives, reading every attribute as a number the way the element readers do.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "document/TagFile.h"
#include "document/TagValues.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader's diagnostics go to standard output; keep the run quiet.
  if (!freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

static void Visit(const TagNode* node) {
  // Iterative walk: first child, then next sibling, then back up.
  while (node) {
    for (const TagAttribute* a = node->attributes; a; a = a->next) {
      volatile int i = TagInt(a->value);
      volatile float f = TagFloat(a->value);
      (void)i;
      (void)f;
      if (node->GetAttribute(a->name) == nullptr) __builtin_trap();
    }
    if (node->firstChild) {
      if (node->firstChild->parent != node || node->firstChild->depth != node->depth + 1)
        __builtin_trap();
      node = node->firstChild;
      continue;
    }
    while (node && !node->next) node = node->parent;
    if (node) node = node->next;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TagFile file("fuzz", reinterpret_cast<const char*>(data), size);
  if (file.root) {
    Visit(file.root);
    char closing[] = "</X>";
    file.root->CheckClose(closing);
  }
  return 0;
}
