#include "text/FontMap.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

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
  FILE* file = path ? std::fopen(path, "r") : nullptr;
  if (file) {
    std::string text;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    bool failed = std::ferror(file);
    std::fclose(file);
    // A path that opens but cannot be read (a directory) counts as missing.
    if (!failed) return ParseFontMap(text.c_str(), text.size());
  }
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
