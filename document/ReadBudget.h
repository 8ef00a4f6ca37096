// What one read may cost, whatever its files say: page files that name
// each other many times over would multiply the reading without end, and
// a point count without children would build points out of nothing.
#pragma once
#include <cstddef>

// A read of a document (with everything it names) reads at most this many
// page files, and the elements of its page files build at most this many
// objects; past either, a further page file is skipped like a missing one,
// with one line on standard error.
constexpr int kMostPageFileReads = 1024;
constexpr long long kMostPageFileObjects = 1 << 20;

// The point lists of one file hold at most one point for each byte of the
// file and this many besides; the points past that are dropped, with one
// line on standard error.
constexpr long long kFilePointSlack = 1 << 16;

// The outermost of these that is open is the read that the budget counts;
// those opened inside it (the page files that a document names) belong to
// it.
class DocumentRead {
 public:
  DocumentRead();
  ~DocumentRead();
  DocumentRead(const DocumentRead&) = delete;
  DocumentRead& operator=(const DocumentRead&) = delete;
};

// A page file about to be read: false, and one line on standard error the
// first time in the read, when the read's budget is spent. While the
// returned scope lives, the objects built count against the budget.
class PageFileRead {
 public:
  explicit PageFileRead(const char* name);
  ~PageFileRead();
  PageFileRead(const PageFileRead&) = delete;
  PageFileRead& operator=(const PageFileRead&) = delete;
  bool Granted() const { return granted_; }

 private:
  DocumentRead read_;
  bool granted_ = false;
};

// An element is about to be built into an object.
void NoteElementBuilt();

// A file whose elements are read from now until it is closed; the newest
// open file is the one whose point budget is drawn on.
void OpenFileBudget(const void* file, const char* name, size_t size);
void CloseFileBudget(const void* file);
// Up to `wanted` points from the budget of the newest open file (all of
// them when none is open); the first shortfall of a file is said on
// standard error.
int TakeFilePoints(int wanted);
