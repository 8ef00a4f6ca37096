// Reading the font map from a file or the built-in table, and finding names in it.
#include "text/FontMap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/ReadFull.h"
#include "text/FontCache.h"

std::vector<FontMapEntry> FontMap;

namespace {

// Fields are found by their delimiters alone, never by line ends.
class MapScanner {
 public:
  MapScanner(const char* text, size_t length)
      : at_(text), end_(text + strnlen(text, length)) {}

  bool AtEnd() const { return at_ >= end_; }
  char Peek() const { return *at_; }
  void Skip() {
    if (at_ < end_) at_++;
  }
  // The characters up to the delimiter, which is consumed.
  std::string Field(char delimiter) {
    std::string field;
    while (at_ < end_ && *at_ != delimiter) {
      if (field.size() < kMaxMapField) field += *at_;
      at_++;
    }
    Skip();
    return field;
  }
  // One character, or 0 for an empty field; the next character is the
  // delimiter, whatever it is.
  char CharField() {
    if (AtEnd()) return 0;
    char c = 0;
    if (*at_ != '-') c = *at_++;
    Skip();
    return c;
  }
  int NumberField() { return ToInt(Field('-')); }
  void SkipLine() {
    while (at_ < end_ && *at_ != '\n') at_++;
    Skip();
  }

 private:
  // Leading blanks, a sign, digits; held to the int range.
  static int ToInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) i++;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); i++)
      if (v <= INT_MAX) v = v * 10 + (s[i] - '0');
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
  }

  const char* at_;
  const char* end_;
};

void ReadEntry(MapScanner& in, FontMapEntry& e) {
  e.name = in.Field(' ');
  if (!in.AtEnd() && in.Peek() != '-') std::fputs("Warning: Error - Wrong Format\n", stderr);
  in.Skip();
  e.foundry = in.Field('-');
  e.family = in.Field('-');
  e.weight = in.Field('-');
  e.slant = in.CharField();
  e.setwidth = in.Field('-');
  e.addstyle = in.Field('-');
  e.pixelSize = in.NumberField();
  e.pointSize = in.NumberField();
  e.resolutionX = in.NumberField();
  e.resolutionY = in.NumberField();
  e.spacing = in.CharField();
  e.averageWidth = in.NumberField();
  e.registry = in.Field('-');
  e.encoding = in.Field('\n');
}

// The whole map file, when it is a regular file of at most kMaxFontMapBytes.
// It is opened without blocking: a FIFO of that name would hold up start-up
// until a writer came, and a device could stream without end.
bool ReadMapFile(const char* path, std::string* text) {
  if (!path) return false;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
            static_cast<unsigned long long>(info.st_size) <= kMaxFontMapBytes;
  if (ok) {
    text->resize(static_cast<size_t>(info.st_size));
    int error;
    // A file that shrank meanwhile ends where it ends.
    text->resize(ReadFull(fd, &(*text)[0], text->size(), &error));
    ok = error == 0;
  }
  close(fd);
  return ok;
}

}  // namespace

std::vector<FontMapEntry> ParseFontMap(const char* text, size_t length) {
  std::vector<FontMapEntry> entries;
  if (!text) return entries;
  MapScanner in(text, length);
  while (!in.AtEnd()) {
    if (in.Peek() == '#') {
      in.SkipLine();
      continue;
    }
    FontMapEntry entry;
    ReadEntry(in, entry);
    if (!entry.encoding.empty()) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<FontMapEntry> ReadFontMap(const char* path) {
  std::string text;
  if (ReadMapFile(path, &text)) return ParseFontMap(text.c_str(), text.size());
  return ParseFontMap(BuiltinFontMap, std::strlen(BuiltinFontMap));
}

int FindFontMapEntry(const char* name) {
  if (!name) return -1;
  for (size_t i = 0; i < FontMap.size(); i++)
    if (FontMap[i].name == name) return static_cast<int>(i);
  return -1;
}

void LoadFontMap(const char* path) {
  FontMap = ReadFontMap(path);
  ResetFontCache();
}
