/*
 * Turns attribute strings into int and float. Each value loses its leading whitespace and one sign
 * in SkipSign; then its digits are read by hand for ints, or by std::from_chars for floats.
 * IntAttribute and FloatAttribute look the key up through TagNode::GetAttribute and use the
 * fallback only when it is absent.
 */
#include "document/TagValues.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "document/TagFile.h"

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips leading blanks and one sign; returns the sign.
const char* SkipSign(const char* p, bool* negative) {
  while (IsSpace(*p)) ++p;
  *negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  return p;
}

}  // namespace

int TagInt(const char* value) {
  if (!value) return 0;
  bool negative;
  const char* p = SkipSign(value, &negative);
  long long n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    // The cap is INT_MAX + 1 so that "-2147483648" still negates to INT_MIN; "3000000000" stops at
    // 2147483648 and is then lowered to INT_MAX.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<int>(n);
}

float TagFloat(const char* value) {
  if (!value) return 0.0f;
  bool negative;
  const char* p = SkipSign(value, &negative);
  // std::from_chars accepts no sign, so the one sign is stripped beforehand; a second one, as in
  // "+-1", reads as 0.
  if (*p == '-' || *p == '+') return 0.0f;
  double d = 0.0;
  auto result = std::from_chars(p, p + strlen(p), d, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(d) || std::fabs(d) > FLT_MAX) return 0.0f;
  return static_cast<float>(negative ? -d : d);
}

int IntAttribute(const TagNode* node, const char* key, int fallback) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? TagInt(value) : fallback;
}

float FloatAttribute(const TagNode* node, const char* key, float fallback) {
  const char* value = node ? node->GetAttribute(key) : nullptr;
  return value ? TagFloat(value) : fallback;
}
