// The notation's single glyphs and function names: each command sets one
// item at the pen with the current size.
#pragma once

struct FormulaSymbol {
  const char* command;  // with its backslash
  const char* font;     // null: the formula's own font
  const char* glyph;    // the item's bytes
};

// Sorted by command (strcmp order).
extern const FormulaSymbol FormulaSymbols[];
extern const int FormulaSymbolCount;

// The entry of a command, or null.
const FormulaSymbol* FindFormulaSymbol(const char* command);
