// The font map: PostScript font names and the fields of the X font names
// that stand for them, read once at start-up from a map file or, when the
// file cannot be read, from the built-in table.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct FontMapEntry {
  std::string name;  // PostScript name, the lookup key
  std::string foundry;
  std::string family;
  std::string weight;
  char slant = 0;  // 0 when empty
  std::string setwidth;
  std::string addstyle;
  int pixelSize = 0;
  int pointSize = 0;
  int resolutionX = 0;
  int resolutionY = 0;
  char spacing = 0;  // 0 when empty
  int averageWidth = 0;
  std::string registry;
  std::string encoding;
};

// Longest field kept; the rest of a longer field is skipped.
constexpr size_t kMaxMapField = 199;

extern std::vector<FontMapEntry> FontMap;
extern const char BuiltinFontMap[];

// Fills FontMap from the file (or the built-in table) and empties the font
// cache.
void LoadFontMap(const char* path);
// Largest map file read; the built-in table is 13 KB.
constexpr size_t kMaxFontMapBytes = 1u << 20;

// The entries of a map file; the built-in table when it cannot be read or
// is not a regular file of at most kMaxFontMapBytes.
std::vector<FontMapEntry> ReadFontMap(const char* path);
// The entries of a map text; the text ends at its length or its first NUL.
std::vector<FontMapEntry> ParseFontMap(const char* text, size_t length);
// Index of the first entry with exactly this name, or -1.
int FindFontMapEntry(const char* name);
