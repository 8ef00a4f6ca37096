/*
 * Keeps the costs of one read in a file-scope ReadState. The first DocumentRead to open resets
 * that state, and inner scopes share it. PageFileRead grants or refuses each page file against the
 * counts of files, bytes and objects, and NoteElementBuilt counts objects only while a granted
 * scope is open. For points, inside a read one budget grows by the size of each distinct file.
 * Outside a read, each file opened with OpenFileBudget gets a budget of its own on a stack, and
 * TakeFilePoints draws from the newest.
 */
#include "document/ReadBudget.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// One budget for points: the bytes it may still build points from.
struct PointBudget {
  std::string name;  // said in its one line
  // Starts at the slack, and each file's bytes are added to it.
  long long left = kFilePointSlack;
  bool said = false;
};

struct ReadState {
  // The nesting depth; only the step from 0 to 1 resets the state.
  int open = 0;  // DocumentRead scopes open
  int pageFiles = 0;
  long long pageBytes = 0;
  long long objects = 0;
  int pageFilesOpen = 0;  // PageFileRead scopes granted and open
  // Makes sure the page-file refusal is printed only once per read.
  bool said = false;
  PointBudget points;
  // The files whose size the point budget has taken, each once.
  std::vector<std::pair<dev_t, ino_t>> counted;
  bool namedPoints = false;  // points.name is the first file's
};
ReadState TheRead;

struct FileBudget {
  const void* file;
  PointBudget points;
};
// Holds the budgets of the open files outside any read, newest last.
std::vector<FileBudget>& OpenFiles() {
  static std::vector<FileBudget> files;
  return files;
}

// Caps each size at 2^40, so the point budget cannot overflow however many files are added.
long long Bounded(size_t size) { return static_cast<long long>(std::min<size_t>(size, 1ULL << 40)); }

// Whether the read has taken this file's size already (and notes it).
bool CountedBefore(const char* name) {
  struct stat info;
  // A file that cannot be stat'ed is never recorded, so its size is added again each time it is
  // opened.
  if (!name || stat(name, &info) != 0) return false;
  const std::pair<dev_t, ino_t> identity{info.st_dev, info.st_ino};
  for (const auto& seen : TheRead.counted)
    if (seen == identity) return true;
  TheRead.counted.push_back(identity);
  return false;
}

long long FileSize(const char* name) {
  struct stat info;
  // A missing or non-regular file adds no bytes, but it still counts as one page file.
  return name && stat(name, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
}

}  // namespace

DocumentRead::DocumentRead() {
  if (TheRead.open++ == 0) {
    TheRead = ReadState{};
    TheRead.open = 1;
  }
}

// Leaves the counters as they are; only the next outermost read clears them.
DocumentRead::~DocumentRead() { --TheRead.open; }

PageFileRead::PageFileRead(const char* name) {
  const long long size = FileSize(name);
  // With 10 MiB already taken, a 25 MiB file is refused because 35 MiB exceeds 32. The object
  // count is only compared before the file is read, so one file may go past it.
  if (TheRead.pageFiles < kMostPageFileReads && TheRead.objects < kMostPageFileObjects &&
      TheRead.pageBytes + size <= kMostPageFileBytes) {
    ++TheRead.pageFiles;
    TheRead.pageBytes += size;
    ++TheRead.pageFilesOpen;
    granted_ = true;
    return;
  }
  // Later refusals in the same read are silent.
  if (TheRead.said) return;
  TheRead.said = true;
  std::fprintf(stderr,
               "could not open %s: one document reads at most %d page files of %lld bytes in "
               "all, building %lld objects; further page files are skipped\n",
               name ? name : "", kMostPageFileReads, kMostPageFileBytes, kMostPageFileObjects);
}

PageFileRead::~PageFileRead() {
  if (granted_) --TheRead.pageFilesOpen;
}

void NoteElementBuilt() {
  // Elements built outside any granted page file do not count.
  if (TheRead.pageFilesOpen > 0) ++TheRead.objects;
}

void OpenFileBudget(const void* file, const char* name, size_t size) {
  if (TheRead.open > 0) {
    if (!TheRead.namedPoints) {
      TheRead.points.name = name ? name : "";
      TheRead.namedPoints = true;
    }
    if (!CountedBefore(name)) TheRead.points.left += Bounded(size);
    return;
  }
  // Outside a read, a file starts from the slack plus its own size.
  FileBudget budget{file, {}};
  budget.points.name = name ? name : "";
  budget.points.left += Bounded(size);
  OpenFiles().push_back(budget);
}

void CloseFileBudget(const void* file) {
  std::vector<FileBudget>& files = OpenFiles();
  // Searches from the newest entry, so if the same pointer was opened twice, the latest entry is
  // removed first.
  for (auto it = files.end(); it != files.begin();) {
    --it;
    if (it->file == file) {
      files.erase(it);
      return;
    }
  }
}

int TakeFilePoints(int wanted) {
  if (wanted <= 0) return 0;
  PointBudget* budget = nullptr;
  if (TheRead.open > 0)
    budget = &TheRead.points;
  else if (!OpenFiles().empty())
    budget = &OpenFiles().back().points;
  // With no budget open, every point asked for is given.
  if (!budget) return wanted;
  // With 5 points left and 8 wanted, this gives 5 and prints the message once.
  const int taken = static_cast<int>(std::min<long long>(wanted, budget->left));
  budget->left -= taken;
  if (taken < wanted && !budget->said) {
    budget->said = true;
    std::fprintf(stderr,
                 "%s: more points than the size of the files read allows (one a byte of each "
                 "file, however often it is named, and %lld); the rest are dropped\n",
                 budget->name.c_str(), kFilePointSlack);
  }
  return taken;
}
