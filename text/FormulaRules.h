// What the formula scanner's rules do: each rule calls one of these with
// the token it matched. They act on FormulaState.
#pragma once

// Text runs and the lowered star, in the formula's font.
void FormulaRun(const char* text, int length);
void FormulaStar();

// Group openers.
void OpenSuperscript();
void OpenSubscript();
void OpenFraction();
void OpenRoot();
void OpenRootIndex();
enum BigOperator { BIG_SUM, BIG_PROD, BIG_INT };
void OpenBigOperator(BigOperator op);
// command: the whole token, backslash to "_{".
void OpenFunctionLimit(const char* command, int length);

// Separators and the closer.
void SeparateDenominator();   // "}{"
void SeparateRootIndex();     // "]{"
void SeparateSuperscript();   // "}^{"
void CloseFormulaGroup();     // "}"

// Big operators without a limit.
void SetBigOperator(BigOperator op);
// Single glyphs and function names of the symbol table, by command.
void SetFormulaSymbol(const char* command);

// Glyphs placed apart from the pen, and glyphs built from several items.
void SetPrime();
void SetInfinity();
void SetRightArrow();
void SetBackslash();
void SetVerticalDots();
void SetDiagonalDots();
void SetNot();
void SetPlusMinus();
void SetMinusPlus();
void SetTurnstile();
void SetTop();
void SetModels();
void SetParallel();
void SetDashV();
