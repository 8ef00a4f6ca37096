// What one read may cost, whatever its files say: page files that name
// each other many times over would multiply the reading without end, and
// a point count without children would build points out of nothing.
#pragma once
#include <cstddef>

// A read of a document or of an insert unit (with everything it names)
// reads at most this many page files, of at most this many bytes in all (a
// page file read again counts again), and the elements of its page files
// build at most this many objects; past any of them, a further page file
// is skipped like a missing one, with one line on standard error for the
// read.
constexpr int kMostPageFileReads = 1024;
constexpr long long kMostPageFileBytes = 32LL << 20;
constexpr long long kMostPageFileObjects = 1 << 20;

// The point lists of one read hold at most one point for each byte of the
// files it reads, each file counted once however often it is named, and
// this many besides; the points past that are dropped, with one line on
// standard error for the read. A file read on its own has the same budget.
constexpr long long kFilePointSlack = 1 << 16;

// The outermost of these that is open is the read that the budgets count;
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
// first time in the read, when the read's budget of page files, of their
// bytes (this file's size included) or of objects is spent. While the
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

// A file whose elements are read from now until it is closed. Inside a
// read its size joins the read's point budget the first time the file is
// read; outside one the file has a point budget of its own.
void OpenFileBudget(const void* file, const char* name, size_t size);
void CloseFileBudget(const void* file);
// Up to `wanted` points from the budget drawn on now: the read's, else
// that of the newest open file (all of them when none is open); the first
// shortfall is said on standard error.
int TakeFilePoints(int wanted);
