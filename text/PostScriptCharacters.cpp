#include "text/PostScriptCharacters.h"

#include <cstring>

namespace {

// The octal codes of the accented letters: the re-encoding vector's codes
// for 14 of them, the standard encoding's places for the last three.
const char* AccentCode(unsigned char c) {
  switch (c) {
    case 0xC4: return "\\321";
    case 0xD6: return "\\322";
    case 0xDC: return "\\323";
    case 0xE0: return "\\324";
    case 0xE2: return "\\325";
    case 0xE4: return "\\326";
    case 0xE7: return "\\327";
    case 0xE8: return "\\331";
    case 0xE9: return "\\330";
    case 0xEA: return "\\332";
    case 0xF1: return "\\333";
    case 0xF4: return "\\334";
    case 0xF6: return "\\335";
    case 0xFC: return "\\336";
    case 0xDF: return "\\373";
    case 0xD8: return "\\351";
    case 0xF8: return "\\371";
    default: return nullptr;
  }
}

// The characters that end a PostScript name or start another token, and
// what a scanner might take as the start of a binary token: outside a
// name, each of them would let the name's rest run as code.
bool NameCharacter(unsigned char c) {
  if (c <= ' ' || c >= 0x7F) return false;
  return std::strchr("()<>[]{}/%", c) == nullptr;
}

// Long enough for any font; the prefixed copy stays within the shortest
// name length that interpreters must accept (127).
constexpr size_t kMaxFontName = 120;

void WritePostScriptName(FILE* out, const char* name) {
  size_t n = 0;
  for (const char* c = name ? name : ""; *c && n < kMaxFontName; ++c, ++n)
    std::fputc(NameCharacter(static_cast<unsigned char>(*c)) ? *c : '_', out);
}

}  // namespace

void WritePostScriptCharacter(FILE* out, char c) {
  if (c == '(' || c == ')' || c == '\\') {
    std::fputc('\\', out);
    std::fputc(c, out);
  } else if (const char* code = AccentCode(static_cast<unsigned char>(c))) {
    std::fputs(code, out);
  } else if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') {
    // A CR, LF or FF as itself would end the line in the file, and a line
    // that starts with "%%" inside the string would read as a structuring
    // comment to a spooler or viewer; escaped, the string holds the same code.
    std::fprintf(out, "\\%03o", static_cast<unsigned char>(c));
  } else {
    std::fputc(c, out);
  }
}

void WritePostScriptShowStart(FILE* out, const char* font, int size, int colour, long long x,
                              long long y) {
  std::fputc('/', out);
  WritePostScriptName(out, font);
  std::fputs(" /QPL", out);
  WritePostScriptName(out, font);
  std::fputs(" QPLvec ReEncode\n/QPL", out);
  WritePostScriptName(out, font);
  std::fprintf(out, " findfont %d scalefont setfont newpath c%d %lld %lld moveto (", size, colour,
               x, y);
}
