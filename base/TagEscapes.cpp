// Escaping values and text for the tag syntax, and reading them back.
#include "base/TagEscapes.h"

#include <cstring>

namespace {

bool IsAngle(char c) { return c == '<' || c == '>'; }

// Backslashes from p on.
size_t RunLength(const char* p, const char* end) {
  size_t n = 0;
  while (p + n < end && p[n] == '\\') ++n;
  return n;
}

}  // namespace

void WriteTagContent(FILE* out, const std::string& text) {
  for (char c : text) {
    if (c == '<' || c == '\\') std::fputc('\\', out);
    std::fputc(c, out);
  }
}

void WriteQuotedValue(FILE* out, const char* value) {
  if (!value) return;
  size_t run = 0;  // backslashes written just before
  for (const char* p = value; *p; ++p) {
    if (*p == '"') {
      std::fputs("\"\"", out);
    } else if (IsAngle(*p)) {
      // An odd run before the bracket marks it: the tag reader steps over
      // the bracket, and reading gives back the run that came before.
      for (size_t i = 0; i <= run; ++i) std::fputc('\\', out);
      std::fputc(*p, out);
    } else {
      std::fputc(*p, out);
    }
    run = *p == '\\' ? run + 1 : 0;
  }
}

// Inside the quotes: '""' is one '"'; a run of 2k + 1 backslashes before
// '<' or '>' is k backslashes and the bracket. Nothing else changes, so a
// value without '"', '<' and '>' reads as it stands, backslashes included.
char* UnquoteValue(const char* begin, const char* end, char* out) {
  for (const char* p = begin; p < end;) {
    if (*p == '"' && p + 1 < end && p[1] == '"') {
      *out++ = '"';
      p += 2;
      continue;
    }
    size_t run = RunLength(p, end);
    if (run && p + run < end && IsAngle(p[run]) && run % 2 == 1) {
      char angle = p[run];
      out = static_cast<char*>(memset(out, '\\', run / 2)) + run / 2;
      *out++ = angle;
      p += run + 1;
      continue;
    }
    if (run) {
      out = static_cast<char*>(memmove(out, p, run)) + run;
      p += run;
      continue;
    }
    *out++ = *p++;
  }
  return out;
}

const char* QuotedValueEnd(const char* begin, const char* end) {
  const char* s = begin;
  while (s < end) {
    if (*s == '"') {
      if (s + 1 < end && s[1] == '"') {
        s += 2;
        continue;
      }
      return s;
    }
    size_t run = RunLength(s, end);
    if (run) {
      s += run;
      if (s < end && IsAngle(*s) && run % 2 == 1) ++s;
      continue;
    }
    if (*s == '>') return s;
    ++s;
  }
  return end;
}

namespace {
char PlainCharacter(char c) {
  switch (c) {
    case ' ':
    case '\n':
    case '=':
    case '<':
    case '>':
      return '_';
    default:
      return c;
  }
}

}  // namespace

void WritePlainValue(FILE* out, const char* value) {
  if (!value) return;
  for (const char* p = value; *p; ++p) std::fputc(PlainCharacter(*p), out);
}

char CharacterValue(char c) { return c == '\n' || c == '\0' ? ' ' : c; }
