// The sender's script: one step a line.
//   unit LENGTH FIELD...      a data unit for the group port
//   pointer LENGTH FIELD...   a telepointer datagram for the port + 2
//   sleep MS
//   # a comment (blank lines too)
// FIELD is wOFFSET=INTEGER (a big-endian word), fOFFSET=FLOAT, bOFFSET=INTEGER
// (one byte) or sOFFSET.SIZE=TEXT (a string field of SIZE bytes); TEXT may be
// double-quoted, with \" \\ and \n inside. Integers are decimal or 0x hex.
#pragma once
#include <string>

#include "tools/wbsend/DataUnit.h"

struct ScriptStep {
  enum Kind { kNothing, kUnit, kPointer, kSleep };
  Kind kind = kNothing;
  DataUnit unit{0};
  int sleep_ms = 0;
};

// False with a message in *error for a line that is not a step.
bool ParseScriptLine(const std::string& line, ScriptStep* step, std::string* error);
