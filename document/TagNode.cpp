// Parsing one element of tagged text in place: its name, attributes and children.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <new>

#include "base/TagEscapes.h"
#include "document/TagArena.h"
#include "document/TagFile.h"

namespace {

// A string of the tree: [begin, end) terminated in place when the byte at
// end is still the element's, else copied into the arena. A string that
// ends at the element's end has no byte of its own left there: the next
// tag starts at it.
char* Terminated(char* begin, char* end, const char* elementEnd) {
  if (end < elementEnd) {
    *end = '\0';
    return begin;
  }
  return TagArena::current->Copy(begin, end);
}

bool IsBlank(char c) { return c == ' ' || c == '\n'; }

// Keys whose values may be quoted to hold blanks and '='.
bool IsQuotingKey(const char* begin, const char* end) {
  auto is = [&](const char* key) {
    size_t n = strlen(key);
    return static_cast<size_t>(end - begin) == n && memcmp(begin, key, n) == 0;
  };
  return is("name") || is("template") || is("formel");
}

bool Quoted(const char* begin, const char* end) {
  return end - begin >= 2 && *begin == '"' && end[-1] == '"';
}

// A quoted value without its quotes, its escapes read (TagEscapes.h): a
// doubled '"' is one, and an odd run of backslashes before '<' or '>' marks
// the bracket. Values without '"', '<' and '>' read exactly as they stand.
// Read in place: the value read is at least two bytes shorter.
char* Unquoted(char* begin, char* end) {
  *UnquoteValue(begin + 1, end - 1, begin) = '\0';
  return begin;
}

// Content: one newline after the start tag is skipped by the caller; every
// backslash is dropped and the character after it kept; a final newline is
// dropped. Read in place, since it never grows.
char* Unescape(char* begin, char* end) {
  char* out = begin;
  bool escaped = false;
  for (const char* p = begin; p < end; ++p) {
    escaped = false;
    if (*p == '\\') {
      if (++p == end) break;
      escaped = true;
    }
    *out++ = *p;
  }
  if (out > begin && out[-1] == '\n' && !escaped) --out;
  return Terminated(begin, out, end);
}

}  // namespace

// The strings are cut out of the text only once it has been read to its
// end: the bytes that end them are still looked at while it is read.
TagNode::TagNode(char* text, size_t length) {
  char* p = text;
  char* end = text + length;
  if (p < end && *p == '<') ++p;

  char* nameEnd = p;
  while (nameEnd < end && *nameEnd != ' ' && *nameEnd != '>') ++nameEnd;
  char* nameBegin = p;
  p = nameEnd;
  if (p < end && *p == ' ') ++p;

  char* keyBegin = p;
  char* s = p;
  while (s < end && *s != '=' && *s != '>') ++s;
  TagAttribute** link = &attributes;
  // s is at the '=' that ends the key [keyBegin, s), or at the tag's end.
  bool more = s < end && *s == '=';
  while (more) {
    char* keyEnd = s;
    bool quoting = IsQuotingKey(keyBegin, keyEnd);
    char* valueBegin = s + 1;
    s = valueBegin;
    // 'a==b' gives '=b'; 'char=> x=1' gives '>'.
    if (s < end && (*s == '=' || (*s == '>' && s + 1 < end && s[1] == ' '))) ++s;
    char* firstBlank = nullptr;
    char* lastBlank = nullptr;
    while (s < end && *s != '=' && *s != '>') {
      if (quoting && *s == '"') {
        s = const_cast<char*>(QuotedValueEnd(s + 1, end));
        if (s == end || *s == '>') break;
        ++s;
        continue;
      }
      if (IsBlank(*s)) {
        if (!firstBlank) firstBlank = s;
        lastBlank = s;
      }
      ++s;
    }
    more = s < end && *s == '=';

    TagAttribute* attribute = new TagAttribute;
    *link = attribute;
    link = &attribute->next;
    *keyEnd = '\0';
    attribute->name = keyBegin;

    if (more) {
      // Another attribute follows: the value ends at the first blank and the
      // next key starts after the last one; words between are lost. Without
      // any blank ('a=1b=2') the value runs up to the '=' and the next key
      // is empty.
      char* valueEnd = firstBlank ? firstBlank : s;
      keyBegin = firstBlank ? lastBlank + 1 : s;
      attribute->value = quoting && Quoted(valueBegin, valueEnd) ? Unquoted(valueBegin, valueEnd)
                                                                 : Terminated(valueBegin, valueEnd, end);
    } else {
      // The last attribute: its value runs up to the '>', blanks included.
      char* valueEnd = s;
      if (quoting && Quoted(valueBegin, valueEnd) && valueEnd - valueBegin > 2) {
        attribute->value = Unquoted(valueBegin, valueEnd);
      } else {
        if (quoting && Quoted(valueBegin, valueEnd)) valueBegin = valueEnd;
        static const char blank[] = " ";
        attribute->value = valueBegin == valueEnd ? TagArena::current->Copy(blank, blank + 1)
                                                  : Terminated(valueBegin, valueEnd, end);
      }
    }
  }

  // s is at the '>' that ends the start tag, or at the end of the text.
  if (s < end) {
    char* rest = s + 1;
    if (rest < end && *rest == '\n') ++rest;
    if (rest < end) content = Unescape(rest, end);
  }
  name = Terminated(nameBegin, nameEnd, end);
}

void* TagNode::operator new(size_t n) { return TagArena::current->Take(n, alignof(TagNode)); }
void TagNode::operator delete(void*) {}
void* TagAttribute::operator new(size_t n) {
  return TagArena::current->Take(n, alignof(TagAttribute));
}
void TagAttribute::operator delete(void*) {}

const char* TagNode::GetAttribute(const char* key) const {
  if (!key) return nullptr;
  for (TagAttribute* attribute = attributes; attribute; attribute = attribute->next)
    if (strcmp(attribute->name, key) == 0) return attribute->value;
  return nullptr;
}

void TagNode::CheckClose(const char* text) const { CheckClose(text, text ? strlen(text) : 0); }

void TagNode::CheckClose(const char* text, size_t length) const {
  const char* p = text ? text : "";
  const char* end = p + length;
  if (p < end && *p == '<') ++p;
  else printf("FEHLER1\n");
  if (p < end && *p == '/') ++p;
  else printf("FEHLER2\n");
  const char* nameEnd = p;
  while (nameEnd < end && *nameEnd != ' ' && *nameEnd != '>') ++nameEnd;
  size_t n = static_cast<size_t>(nameEnd - p);
  if (strlen(name) != n || memcmp(p, name, n) != 0) {
    printf("%.*s %s\n", static_cast<int>(n < INT_MAX ? n : INT_MAX), p, name);
    printf("FEHLER3\n");
  }
}
