// A page file as one object: reading its objects once, drawing and writing it.
#include "document/PageObject.h"

#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "base/TagEscapes.h"
#include "document/DrawnPostScript.h"
#include "document/ElementReaders.h"
#include "document/GroupMembers.h"
#include "document/ObjectFactory.h"
#include "document/ReadBudget.h"
#include "document/TagFile.h"

namespace {

constexpr int kPageFileFlip = 1024;

// The page files being read, by file identity, so that a page file that
// names itself, directly or through others, is not read again inside
// itself.
std::vector<std::pair<dev_t, ino_t>>& OpenPageFiles() {
  static std::vector<std::pair<dev_t, ino_t>> files;
  return files;
}

class PageFileGuard {
 public:
  explicit PageFileGuard(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return;  // the reader reports why
    identity_ = {info.st_dev, info.st_ino};
    for (const auto& open : OpenPageFiles())
      if (open == identity_) {
        nested_ = true;
        return;
      }
    OpenPageFiles().push_back(identity_);
    pushed_ = true;
  }
  ~PageFileGuard() {
    if (pushed_) OpenPageFiles().pop_back();
  }
  PageFileGuard(const PageFileGuard&) = delete;
  PageFileGuard& operator=(const PageFileGuard&) = delete;
  bool Nested() const { return nested_; }

 private:
  std::pair<dev_t, ino_t> identity_{};
  bool nested_ = false;
  bool pushed_ = false;
};

}  // namespace

PageObject::PageObject(const char* directory, const char* fileName)
    : DrawObject(0, 0, 1280, 1024, -1), fileName(fileName ? fileName : "") {
  std::string path = directory ? directory : "";
  path += fileName ? fileName : "";
  std::vector<DrawObject*> read;
  PageFileGuard guard(path);
  if (!guard.Nested()) {
    PageFileRead budget(path.c_str());
    if (budget.Granted()) {
      TagFile file(path.c_str());
      if (file.root)
        for (TagNode* child = file.root->firstChild; child; child = child->next)
          read.push_back(CreateObject(child, kPageFileFlip, directory));
    }
  }
  objects = new DrawObject*[read.size() + 1];
  for (size_t i = 0; i < read.size(); i++) objects[i] = read[i];
  objects[read.size()] = nullptr;
  made_ = read.size();
}

PageObject::~PageObject() {
  // Every object that the file made, nulls included, and the members of its
  // groups, which the file made too.
  std::vector<DrawObject*> doomed;
  for (size_t i = 0; i < made_; i++)
    if (objects[i]) doomed.push_back(objects[i]);
  DestroyWithMembers(std::move(doomed));
  delete[] objects;
}

void PageObject::Write(FILE* out) {
  std::fputs("<TAVOPAGE fname=", out);
  WritePlainValue(out, fileName.c_str());
  std::fprintf(out, " position=%d></TAVOPAGE>\n", static_cast<int>(position));
}

void PageObject::Draw(float zoom, int dx, int dy) {
  for (DrawObject** entry = objects; *entry; ++entry) (*entry)->Draw(zoom, dx, dy);
}

// Prints what Draw shows.
void PageObject::WritePostScript(FILE* out) {
  for (DrawObject** entry = objects; *entry; ++entry) WriteDrawnPostScript(*entry, out);
}

// A page file's elements count their depth on from the element naming it.
DrawObject* ReadPageFile(const ElementReading& element, const char* directory) {
  NestedFileDepth depth(element.element);
  const char* name = element.Text("fname");
  return element.Placed(new PageObject(directory, name ? name : ""));
}
