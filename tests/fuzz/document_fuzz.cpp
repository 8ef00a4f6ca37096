// Feeds arbitrary bytes to the document reader: the tree becomes a document
// of templates, pages, layers and overlay pages with objects made by the
// factory (no X display), is written back, and every element of the tree
// also goes through the factory alone. Page files that the input names are
// looked up in a directory of a few page files, one of which names itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include <unistd.h>

#include "document/GroupMembers.h"
#include "document/ObjectFactory.h"
#include "document/TagFile.h"
#include "document/TavoOverlay.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "document/Template.h"
#include "objects/DrawObject.h"
#include "document/DocumentRelease.h"

namespace {

FILE* sink = nullptr;
std::string directory;

void WritePageFile(const char* name, const char* text) {
  if (FILE* f = fopen((directory + name).c_str(), "w")) {
    fputs(text, f);
    fclose(f);
  }
}

void ThroughTheFactory(TagNode* root) {
  for (TagNode* node = root; node;) {
    if (DrawObject* object = CreateObject(node, 1024, directory.c_str())) {
      object->Write(sink);
      object->WriteTemplate(sink);
      int x1, y1, x2, y2;
      object->GetBBox(&x1, &y1, &x2, &y2);
      object->Contains(x1, y2);
      object->Move(7, -7);
      DestroyWithMembers({object});
    }
    if (node->firstChild) {
      node = node->firstChild;
      continue;
    }
    while (node && !node->next) node = node->parent;
    if (node) node = node->next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The reader's diagnostics go to standard output; keep the run quiet.
  // Standard error stays for the fuzzer's own reports.
  if (!freopen("/dev/null", "w", stdout)) return 0;
  sink = fopen("/dev/null", "w");
  char pattern[] = "/tmp/document_fuzz.XXXXXX";
  if (!mkdtemp(pattern)) abort();
  directory = std::string(pattern) + "/";
  WritePageFile("p.wb",
                "<DOC>\n<FILLEDRECT x=1 y=2 width=3 height=4 fcolor=1></FILLEDRECT>\n"
                "<TAVOPAGE fname=p.wb></TAVOPAGE>\n<GROUP count=1>\n<TAVOPAGE fname=q.wb>"
                "</TAVOPAGE>\n</GROUP>\n</DOC>\n");
  WritePageFile("q.wb", "<DOC>\n<TAVOPAGE fname=p.wb></TAVOPAGE>\n</DOC>\n");
  atexit([] {
    for (const char* name : {"p.wb", "q.wb"}) remove((directory + name).c_str());
    rmdir(directory.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TagFile file("fuzz", reinterpret_cast<const char*>(data), size);
  if (!file.root) return 0;
  TavoPageList* document = new TavoPageList;
  document->ReadFrom(file.root, directory.c_str());
  document->Write(sink);
  ReleaseDocument(document);
  ThroughTheFactory(file.root);
  return 0;
}
