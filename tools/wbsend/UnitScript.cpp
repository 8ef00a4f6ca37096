/*
 * Turns one script line into a ScriptStep. The line is split into tokens, and the first token
 * picks the step kind. For unit and pointer steps, the second token sizes a fresh DataUnit and
 * each later token is parsed as a field written into it. Every length, offset and integer value
 * passes one range-checked helper before it reaches the unit.
 */
#include "tools/wbsend/UnitScript.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Splits at blanks; a double-quoted stretch belongs to its token.
bool Tokenize(const std::string& line, std::vector<std::string>* tokens, std::string* error) {
  std::string token;
  // in_token is set by an opening quote as well, so "" still yields an empty token.
  bool in_token = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < line.size()) {
        char next = line[++i];
        token += next == 'n' ? '\n' : next;
      } else {
        token += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\r') {
      if (in_token) tokens->push_back(token);
      token.clear();
      in_token = false;
    } else {
      in_token = true;
      if (c == '"')
        quoted = true;
      else
        token += c;
    }
  }
  if (quoted) {
    *error = "unterminated quote";
    return false;
  }
  if (in_token) tokens->push_back(token);
  return true;
}

// Base 0 lets strtoll read 0x hex, and a leading 0 means octal, so "010" is 8. errno catches
// overflow, and the *end check rejects trailing text such as "12k".
bool ParseInteger(const std::string& text, long long low, long long high, long long* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

bool ParseField(const std::string& field, DataUnit* unit, std::string* error) {
  // Only the first '=' splits, so a value may itself contain '='.
  size_t equals = field.find('=');
  if (field.size() < 2 || equals == std::string::npos) {
    *error = "bad field " + field;
    return false;
  }
  char type = field[0];
  // For "w4=7", where is "4" and value is "7". For "s8.16=hi", where is "8.16".
  std::string where = field.substr(1, equals - 1);
  std::string value = field.substr(equals + 1);
  long long offset = 0, size = 0, number = 0;
  if (type == 's') {
    size_t dot = where.find('.');
    if (dot == std::string::npos || !ParseInteger(where.substr(0, dot), 0, 1 << 20, &offset) ||
        !ParseInteger(where.substr(dot + 1), 1, 1 << 20, &size)) {
      *error = "bad string field " + field;
      return false;
    }
    unit->String(offset, size, value);
  } else {
    if (!ParseInteger(where, 0, 1 << 20, &offset)) {
      *error = "bad offset in " + field;
      return false;
    }
    // The range admits both spellings of a 32-bit word: 0xFFFFFFFF and -1 give the same bits. A
    // bad value for a known type falls through to "bad field".
    if (type == 'w' && ParseInteger(value, INT32_MIN, UINT32_MAX, &number)) {
      unit->Word(offset, static_cast<int32_t>(static_cast<uint32_t>(number)));
    } else if (type == 'b' && ParseInteger(value, -128, 255, &number)) {
      unit->Byte(offset, static_cast<uint8_t>(number));
    } else if (type == 'f' && !value.empty()) {
      char* end = nullptr;
      float f = std::strtof(value.c_str(), &end);
      if (*end != '\0') {
        *error = "bad float in " + field;
        return false;
      }
      unit->Float(offset, f);
    } else {
      *error = "bad field " + field;
      return false;
    }
  }
  // The unit is checked after every field, so parsing stops at the first one it reports as not
  // fitting.
  if (!unit->ok()) {
    *error = "field " + field + " does not fit the unit";
    return false;
  }
  return true;
}

}  // namespace

bool ParseScriptLine(const std::string& line, ScriptStep* step, std::string* error) {
  *step = ScriptStep();
  std::vector<std::string> tokens;
  if (!Tokenize(line, &tokens, error)) return false;
  // An empty quoted first token reads its terminating null here, so it is not a comment and ends
  // as an unknown step.
  if (tokens.empty() || tokens[0][0] == '#') return true;
  const std::string& verb = tokens[0];
  long long number = 0;
  if (verb == "sleep") {
    if (tokens.size() != 2 || !ParseInteger(tokens[1], 0, 3600000, &number)) {
      *error = "usage: sleep MS";
      return false;
    }
    step->kind = ScriptStep::kSleep;
    step->sleep_ms = static_cast<int>(number);
    return true;
  }
  if (verb != "unit" && verb != "pointer") {
    *error = "unknown step " + verb;
    return false;
  }
  if (tokens.size() < 2 || !ParseInteger(tokens[1], 0, 65507, &number)) {
    *error = "usage: " + verb + " LENGTH FIELD...";
    return false;
  }
  step->kind = verb == "unit" ? ScriptStep::kUnit : ScriptStep::kPointer;
  step->unit = DataUnit(static_cast<size_t>(number));
  for (size_t i = 2; i < tokens.size(); ++i)
    if (!ParseField(tokens[i], &step->unit, error)) return false;
  return true;
}
