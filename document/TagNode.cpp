#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/TagEscapes.h"
#include "document/TagArena.h"
#include "document/TagFile.h"

namespace {

char* CopyRange(const char* begin, const char* end) {
  size_t n = static_cast<size_t>(end - begin);
  char* copy = static_cast<char*>(TagAlloc(n + 1));
  if (n) memcpy(copy, begin, n);
  copy[n] = '\0';
  return copy;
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
char* Unquoted(const char* begin, const char* end) {
  std::string value = UnquoteValue(begin + 1, end - 1);
  return CopyRange(value.data(), value.data() + value.size());
}

// Content: one newline after the start tag is skipped by the caller; every
// backslash is dropped and the character after it kept; a final newline is
// dropped.
char* Unescape(const char* begin, const char* end) {
  std::string text;
  bool escaped = false;
  for (const char* p = begin; p < end; ++p) {
    escaped = false;
    if (*p == '\\') {
      if (++p == end) break;
      escaped = true;
    }
    text += *p;
  }
  if (!text.empty() && text.back() == '\n' && !escaped) text.pop_back();
  return CopyRange(text.data(), text.data() + text.size());
}

}  // namespace

TagNode::TagNode(const char* text) : TagNode(text, strlen(text)) {}

TagNode::TagNode(const char* text, size_t length) {
  const char* p = text;
  const char* end = text + length;
  if (p < end && *p == '<') ++p;

  const char* nameEnd = p;
  while (nameEnd < end && *nameEnd != ' ' && *nameEnd != '>') ++nameEnd;
  name = CopyRange(p, nameEnd);
  p = nameEnd;
  if (p < end && *p == ' ') ++p;

  const char* keyBegin = p;
  const char* s = p;
  while (s < end && *s != '=' && *s != '>') ++s;
  TagAttribute** link = &attributes;
  // s is at the '=' that ends the key [keyBegin, s), or at the tag's end.
  while (s < end && *s == '=') {
    const char* keyEnd = s;
    bool quoting = IsQuotingKey(keyBegin, keyEnd);
    const char* valueBegin = s + 1;
    s = valueBegin;
    // 'a==b' gives '=b'; 'char=> x=1' gives '>'.
    if (s < end && (*s == '=' || (*s == '>' && s + 1 < end && s[1] == ' '))) ++s;
    const char* firstBlank = nullptr;
    const char* lastBlank = nullptr;
    while (s < end && *s != '=' && *s != '>') {
      if (quoting && *s == '"') {
        s = QuotedValueEnd(s + 1, end);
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

    TagAttribute* attribute = new TagAttribute;
    attribute->name = CopyRange(keyBegin, keyEnd);
    *link = attribute;
    link = &attribute->next;

    if (s < end && *s == '=') {
      // Another attribute follows: the value ends at the first blank and the
      // next key starts after the last one; words between are lost. Without
      // any blank ('a=1b=2') the value runs up to the '=' and the next key
      // is empty.
      const char* valueEnd = firstBlank ? firstBlank : s;
      keyBegin = firstBlank ? lastBlank + 1 : s;
      attribute->value = quoting && Quoted(valueBegin, valueEnd)
                             ? Unquoted(valueBegin, valueEnd)
                             : CopyRange(valueBegin, valueEnd);
    } else {
      // The last attribute: its value runs up to the '>', blanks included.
      const char* valueEnd = s;
      static const char blank[] = " ";
      if (quoting && Quoted(valueBegin, valueEnd) && valueEnd - valueBegin > 2) {
        attribute->value = Unquoted(valueBegin, valueEnd);
      } else {
        if (quoting && Quoted(valueBegin, valueEnd)) valueBegin = valueEnd;
        if (valueBegin == valueEnd) {
          valueBegin = blank;
          valueEnd = blank + 1;
        }
        attribute->value = CopyRange(valueBegin, valueEnd);
      }
    }
  }

  // s is at the '>' that ends the start tag, or at the end of the text.
  if (s < end) {
    const char* rest = s + 1;
    if (rest < end && *rest == '\n') ++rest;
    if (rest < end) content = Unescape(rest, end);
  }
}

void* TagNode::operator new(size_t n) { return TagAlloc(n); }
void TagNode::operator delete(void* p) { TagFree(p); }
void* TagAttribute::operator new(size_t n) { return TagAlloc(n); }
void TagAttribute::operator delete(void* p) { TagFree(p); }

TagNode::~TagNode() {
  TagFree(name);
  TagFree(content);
  TagAttribute* attribute = attributes;
  while (attribute) {
    TagAttribute* next = attribute->next;
    TagFree(attribute->name);
    TagFree(attribute->value);
    delete attribute;
    attribute = next;
  }
}

const char* TagNode::GetAttribute(const char* key) const {
  if (!key) return nullptr;
  for (TagAttribute* attribute = attributes; attribute; attribute = attribute->next)
    if (strcmp(attribute->name, key) == 0) return attribute->value;
  return nullptr;
}

void TagNode::CheckClose(const char* text) const {
  const char* p = text ? text : "";
  if (*p == '<') ++p;
  else printf("FEHLER1\n");
  if (*p == '/') ++p;
  else printf("FEHLER2\n");
  const char* end = p;
  while (*end && *end != ' ' && *end != '>') ++end;
  std::string closing(p, end);
  if (closing != name) {
    printf("%s %s\n", closing.c_str(), name);
    printf("FEHLER3\n");
  }
}
