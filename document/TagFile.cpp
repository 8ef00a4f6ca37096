// Reading a tag file whole within its limits and parsing it into one arena.
#include "document/TagFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/PathNames.h"
#include "base/ReadFull.h"
#include "base/StringCopy.h"
#include "document/ReadBudget.h"
#include "document/TagArena.h"

namespace {

void ReportUnreadable(const char* name, int error) {
  fprintf(stderr, "can't read File: %s\n", strerror(error));
  fprintf(stderr, "could not open %s\n", name);
}

enum class ScanKind { kRoot, kElement, kClosing };

// Scans the text that starts at the '<' at begin up to the next '<' that
// ends it, or the end of the data. A backslash steps over the character
// after it; a few '<' are let through where a value or a text run holds
// one.
char* ScanText(char* begin, char* end, ScanKind kind, const char* current) {
  bool inText = kind != ScanKind::kRoot && strcmp(current, "TEXT") == 0;
  bool afterEquals = kind == ScanKind::kElement ||
                     (kind == ScanKind::kClosing && strcmp(current, "CHAR") == 0);
  char* s = begin + 1;
  while (s < end) {
    if (*s == '\\') {
      if (end - s < 2) return end;
      s += 2;
      continue;
    }
    if (*s == '<') {
      if (kind == ScanKind::kRoot) return s;
      char before = s[-1];
      char after = s + 1 < end ? s[1] : '\0';
      if (inText && before != '\n' && after != '/') {
        ++s;
        continue;
      }
      if (afterEquals && before == '=') {
        ++s;
        continue;
      }
      return s;
    }
    ++s;
  }
  return end;
}

void ReportTooLarge(const char* name) {
  fprintf(stderr, "could not open %s: larger than %zu MiB\n", name, kMaxTagFileSize >> 20);
}

// Reads a regular file whole into the arena. Anything else (a FIFO or a
// device named in a document or a data unit) would block or never end, so
// it is unreadable.
char* ReadRegularFile(const char* name, TagArena* arena, size_t* length) {
  struct stat info;
  if (stat(name, &info) != 0) {
    ReportUnreadable(name, errno);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    ReportUnreadable(name, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    return nullptr;
  }
  int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    ReportUnreadable(name, errno);
    return nullptr;
  }
  int error = 0;
  off_t size = -1;
  if (fstat(fd, &info) != 0) error = errno;
  else if (!S_ISREG(info.st_mode)) error = EINVAL;
  else if (errno = 0, (size = lseek(fd, 0, SEEK_END)) < 0 || lseek(fd, 0, SEEK_SET) != 0) {
    printf("FEHLER\n");
    error = errno ? errno : EIO;
  }
  if (!error && size == 0) {
    close(fd);
    fprintf(stderr, "file contains no data\n");
    return nullptr;
  }
  if (!error && static_cast<unsigned long long>(size) > kMaxTagFileSize) {
    close(fd);
    ReportTooLarge(name);
    return nullptr;
  }
  char* data = nullptr;
  if (!error) {
    try {
      data = static_cast<char*>(arena->Take(static_cast<size_t>(size), 1));
    } catch (const std::bad_alloc&) {
      error = ENOMEM;
    }
  }
  *length = static_cast<size_t>(size);
  if (!error && ReadFull(fd, data, *length, &error) < *length && !error)
    error = EIO;  // the file shrank while it was read
  close(fd);
  if (error) {
    ReportUnreadable(name, error);
    return nullptr;
  }
  return data;
}

}  // namespace

bool TagFileWithinLimit(const char* path) {
  struct stat info;
  if (!path || stat(path, &info) != 0) return true;
  if (static_cast<unsigned long long>(info.st_size) <= kMaxTagFileSize) return true;
  ReportTooLarge(path);
  return false;
}

TagFile::TagFile(const char* path) : fileName(CopyString(path ? path : "")) { Parse(); }

TagFile::TagFile(const char* name, const char* data, size_t size)
    : fileName(CopyString(name ? name : "")) {
  if (!size) return;
  arena_.reset(new TagArena);
  char* copy = static_cast<char*>(arena_->Take(size, 1));
  memcpy(copy, data, size);
  ParseData(copy, size);
}

void TagFile::Parse() {
  std::unique_ptr<TagArena> arena(new TagArena);
  size_t size = 0;
  char* data = ReadRegularFile(fileName, arena.get(), &size);
  root = nullptr;  // a tree read before goes with its arena
  arena_.reset();
  if (!data) return;
  arena_ = std::move(arena);
  ParseData(data, size);
}

void TagFile::ParseData(char* data, size_t size) {
  // The points its elements may build follow the file's size.
  CloseFileBudget(this);
  OpenFileBudget(this, fileName, size);
  arena_->SetLimit(size > (SIZE_MAX - kTreeSlack) / kTreeFactor ? SIZE_MAX
                                                                 : kTreeFactor * size + kTreeSlack);
  try {
    ParseTree(data, size);
  } catch (const std::bad_alloc&) {
    root = nullptr;
    arena_.reset();
    fprintf(stderr, "could not open %s: too many elements for its size\n", fileName);
  }
}

void TagFile::ParseTree(char* data, size_t size) {
  UseTagArena use(arena_.get());
  char* end = data + size;
  for (char* p = data; p < end; ++p)
    if (*p == '\0') *p = ' ';
  char* at = static_cast<char*>(memchr(data, '<', size));
  if (!at) return;

  char* stop = ScanText(at, end, ScanKind::kRoot, "");
  root = new TagNode(at, static_cast<size_t>(stop - at));
  TagNode* current = root;
  at = stop;
  while (at < end) {
    if (*at != '<') {
      printf("FEHLER scan\n");
      return;
    }
    if (at + 1 < end && at[1] == '/') {
      if (current->closed) {
        // Siblings share their parent; only top-level elements have none.
        if (current->parent) {
          current = current->parent;
        } else {
          printf("FEHLER parent\n");
          current = root;
        }
      }
      stop = ScanText(at, end, ScanKind::kClosing, current->name);
      current->CheckClose(at, static_cast<size_t>(stop - at));
      current->closed = 1;
    } else {
      stop = ScanText(at, end, ScanKind::kElement, current->name);
      TagNode* node = new TagNode(at, static_cast<size_t>(stop - at));
      if (!current->closed) {
        node->parent = current;
        node->depth = current->depth + 1;
        current->firstChild = node;  // an open element has no children yet
      } else {
        // After a stray closing tag the reader stands at the root again,
        // which may have later siblings: keep them linked.
        node->prev = current;
        node->parent = current->parent;
        node->depth = current->depth;
        node->next = current->next;
        if (node->next) node->next->prev = node;
        current->next = node;
      }
      current = node;
    }
    at = stop;
  }
}

// The arena takes the nodes with it, whatever the nesting.
TagFile::~TagFile() {
  CloseFileBudget(this);
  free(fileName);
}

void ReadTagFile(const char* path, void (*read)(void* context, TagNode* root, const char* directory),
                 void* context) {
  DocumentRead wholeRead;  // whatever its page files name
  TagFile tags(path);
  if (!tags.root) return;
  char* directory = nullptr;
  DirName(path, &directory);
  read(context, tags.root, directory);
  free(directory);
}
