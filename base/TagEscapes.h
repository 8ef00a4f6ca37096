// How values and text that the tag syntax cannot hold as they are get into
// a document file, and back.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Text content: a backslash before every backslash and every '<'.
void WriteTagContent(FILE* out, const std::string& text);

// The value of a quoting key ("name", "template", "formel") between its
// double quotes: '"' is doubled, and '<' or '>' gets a backslash before it,
// the backslashes right before it doubled. Anything else is written as it
// is, so a value without those three characters is written unchanged.
void WriteQuotedValue(FILE* out, const char* value);

// The text between the quotes of a quoted value, read back: written from
// out on, which may be begin itself or lie before it, since the text read
// back is never longer. Returns the end of what was written.
char* UnquoteValue(const char* begin, const char* end, char* out);

// Where a quoted value ends: at its closing quote or at a '>' that ends the
// tag, else at end. begin is just after the opening quote.
const char* QuotedValueEnd(const char* begin, const char* end);

// An unquoted value (a font or file name): a blank, '=', '<' or '>' would
// end it or the tag early, so each is written as '_'.
void WritePlainValue(FILE* out, const char* value);

// A character value ("char=%c"): a newline or NUL is written as the space that
// reading its empty value gives; every other byte reads back as written.
char CharacterValue(char c);
