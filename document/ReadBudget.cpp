#include "document/ReadBudget.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ReadState {
  int open = 0;  // DocumentRead scopes open
  int pageFiles = 0;
  long long objects = 0;
  int pageFilesOpen = 0;  // PageFileRead scopes granted and open
  bool said = false;
};
ReadState TheRead;

struct FileBudget {
  const void* file;
  std::string name;
  long long left;
  bool said;
};
std::vector<FileBudget>& OpenFiles() {
  static std::vector<FileBudget> files;
  return files;
}

}  // namespace

DocumentRead::DocumentRead() {
  if (TheRead.open++ == 0) TheRead = ReadState{1};
}

DocumentRead::~DocumentRead() { --TheRead.open; }

PageFileRead::PageFileRead(const char* name) {
  if (TheRead.pageFiles < kMostPageFileReads && TheRead.objects < kMostPageFileObjects) {
    ++TheRead.pageFiles;
    ++TheRead.pageFilesOpen;
    granted_ = true;
    return;
  }
  if (TheRead.said) return;
  TheRead.said = true;
  std::fprintf(stderr,
               "could not open %s: one document reads at most %d page files building %lld "
               "objects; further page files are skipped\n",
               name ? name : "", kMostPageFileReads, kMostPageFileObjects);
}

PageFileRead::~PageFileRead() {
  if (granted_) --TheRead.pageFilesOpen;
}

void NoteElementBuilt() {
  if (TheRead.pageFilesOpen > 0) ++TheRead.objects;
}

void OpenFileBudget(const void* file, const char* name, size_t size) {
  const long long bytes = static_cast<long long>(std::min<size_t>(size, 1ULL << 40));
  OpenFiles().push_back({file, name ? name : "", bytes + kFilePointSlack, false});
}

void CloseFileBudget(const void* file) {
  std::vector<FileBudget>& files = OpenFiles();
  for (auto it = files.end(); it != files.begin();) {
    --it;
    if (it->file == file) {
      files.erase(it);
      return;
    }
  }
}

int TakeFilePoints(int wanted) {
  if (wanted <= 0 || OpenFiles().empty()) return std::max(wanted, 0);
  FileBudget& budget = OpenFiles().back();
  const int taken = static_cast<int>(std::min<long long>(wanted, budget.left));
  budget.left -= taken;
  if (taken < wanted && !budget.said) {
    budget.said = true;
    std::fprintf(stderr,
                 "%s: more points than the file's size allows (one a byte and %lld); the rest "
                 "are dropped\n",
                 budget.name.c_str(), kFilePointSlack);
  }
  return taken;
}
