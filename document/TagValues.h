// Attribute values as numbers: decimal integers and floats that stop at the
// first character that does not belong to the number, so that a value that
// does not begin with one reads as 0. Independent of the locale, without
// overflow, and a float that is not finite counts as 0.
#pragma once

struct TagNode;

int TagInt(const char* value);
float TagFloat(const char* value);

// The attribute's value as a number, or the fallback when it is missing.
int IntAttribute(const TagNode* node, const char* key, int fallback);
float FloatAttribute(const TagNode* node, const char* key, float fallback);
