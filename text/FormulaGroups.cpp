// Group openers, separators and the closer of the formula notation.
#include <climits>

#include "text/FormulaPen.h"
#include "text/FormulaRules.h"

namespace {

using namespace formula_pen;
FormulaStateRecord& s = FormulaState;

// An opener that finds every slot taken opens nothing: it is counted, and
// its separators and closer set nothing.
bool Full() {
  if (s.depth < kFormulaGroups) return false;
  if (s.overflow < INT_MAX) s.overflow++;
  return true;
}

// Every opener saves an x at the slot it fills, so that a separator never
// reads a slot left by an earlier group or formula.
void Push(int kind, long long savedX) {
  s.groupX[s.depth] = SaturateInt(savedX);
  s.groupKind[s.depth] = kind;
  s.depth++;
}

// Separators and closers of groups that were never opened set nothing.
bool NoGroup() { return s.overflow > 0 || s.depth == 0; }
int& TopKind() { return s.groupKind[s.depth - 1]; }
long long TopX() { return s.groupX[s.depth - 1]; }

struct BigGlyph {
  const char* glyph;
  int kind;
};
// Indexed by BigOperator, so the order follows the enum. Kinds 5 and 7 are what
// SeparateSuperscript and CloseFormulaGroup switch on.
const BigGlyph kBigGlyphs[] = {{"S", 5}, {"P", 5}, {"\xF2", 7}};

// The operator's glyph, S/4 below the baseline, at one and a half times the size.
void EmitBigGlyph(BigOperator op) {
  Emit(X(), Y() + S() / 4, kSymbolFont, Scaled(1.5), kBigGlyphs[op].glyph, 1);
}

// The strokes run from the x saved at the root's opener to the pen, with the overbar at y - S
// reaching S/8 past the pen. Inside another root group they use 7/8 of the size: 16 becomes 14,
// then 16 again.
void DrawRadical() {
  const long long gx = TopX(), x = X(), y = Y();
  const bool nested = s.depth >= 2 && s.groupKind[s.depth - 2] == 4;
  if (nested) SetS((7 * S()) / 8);
  const long long r = S();
  EmitFormulaLine(gx + r / 8, y - r / 2, gx + (5 * r) / 16, y - r / 2);
  EmitFormulaLine(gx + (5 * r) / 16, y + r / 8, gx + r / 2, y - r / 2);
  EmitFormulaLine(gx + r / 2, y - r, gx + (5 * r) / 8, y + r / 8);
  EmitFormulaLine(gx + (5 * r) / 8, y - r, x + r / 8, y - r);
  EmitFormulaLine(x + r / 8, y - r, x + r / 8, y - (7 * r) / 8);
  if (nested) SetS((S() * 8) / 7);
  SetX(X() + S() / 4);
}

}  // namespace

// Size 20 becomes 10 and the pen rises 9. The closer of kind 1 lowers it 9 and doubles the size.
void OpenSuperscript() {
  if (Full()) return;
  SetS(S() / 2);
  SetY(Y() - (9 * S()) / 10);
  Push(1, X());
}

void OpenSubscript() {
  if (Full()) return;
  SetS(S() / 2);
  SetY(Y() + S() / 2);
  Push(2, X());
}

// With size 16 the numerator sits 6 up at size 8, and the separator drops the pen 8. The closer
// raises it 8, rules a line from the saved x to the pen, and lowers it 6 to its first y at size
// 16.
void OpenFraction() {
  if (Full()) return;
  SetY(Y() - (3 * S()) / 8);
  SetS(S() / 2);
  const long long saved = X();
  SetX(X() + S() / 4);
  Push(3, saved);
}

void OpenRoot() {
  if (Full()) return;
  const long long saved = X();
  SetX(X() + (3 * S()) / 4);
  Push(4, saved);
}

// Pushed as kind 4, so it closes as a root. With size 16 the index rises 10 at size 8, and
// SeparateRootIndex undoes both and indents 12 from the saved x.
void OpenRootIndex() {
  if (Full()) return;
  const long long saved = X();
  SetX(X() + S() / 8);
  Push(4, saved);
  SetY(Y() - (5 * S()) / 8);
  SetS(S() / 2);
}

// With no free slot the operator is set without a limit. Otherwise the saved x lies past the glyph
// plus a gap, and the pen steps back to the glyph's start.
void OpenBigOperator(BigOperator op) {
  if (Full()) {
    SetBigOperator(op);
    return;
  }
  EmitBigGlyph(op);
  const long long saved = X() + (op == BIG_INT ? S() / 4 : S() / 5);
  SetX(X() - W());
  Push(kBigGlyphs[op].kind, saved);
  switch (op) {
    case BIG_SUM:
      SetY(Y() + S());
      SetS(S() / 2);
      SetX(X() + S() / 4);
      break;
    case BIG_PROD:
      SetY(Y() + (3 * S()) / 4);
      SetS(S() / 2);
      SetX(X() + (3 * S()) / 8);
      break;
    case BIG_INT:
      SetY(Y() + (3 * S()) / 4);
      SetS(S() / 2);
      SetX(X() + (5 * S()) / 8);
      break;
  }
}

void SetBigOperator(BigOperator op) {
  EmitBigGlyph(op);
  SetX(X() + (op == BIG_INT ? S() / 4 : S() / 5));
}

// The name is drawn even with no free slot: the token \lim_{ of length 6 draws the three letters
// lim.
void OpenFunctionLimit(const char* command, int length) {
  // The name without the backslash and the "_{".
  const char* name = command + 1;
  const int n = length - 3;
  Emit(X(), Y(), kBoldFont, static_cast<float>(s.size), name, n);
  if (Full()) return;
  const long long saved = X();
  SetX(X() - W());
  Push(8, saved);
  SetY(Y() + (3 * S()) / 8);
  SetS(S() / 2);
}

void SeparateDenominator() {
  if (NoGroup()) return;
  SetY(Y() + S());
  SetX(TopX() + S() / 4);
}

void SeparateRootIndex() {
  if (NoGroup()) return;
  SetS(S() * 2);
  SetX(TopX() + (3 * S()) / 4);
  SetY(Y() + (5 * S()) / 8);
}

// A subscript group becomes a superscript over it, with the pen stepping back by the last item's
// width. Any other group becomes kind 6, stepping back by the last width after an integral and by
// S otherwise.
void SeparateSuperscript() {
  if (NoGroup()) return;
  int& kind = TopKind();
  if (kind == 2) {
    SetX(X() - W());
    SetY(Y() - TruncToInt(static_cast<double>(s.size) * 1.5));
    kind = 1;
    return;
  }
  SetX(X() - (kind == 7 ? W() : S()));
  SetY(Y() - TruncToInt(static_cast<double>(s.size) * 3.75));
  kind = 6;
}

// Openers that got no slot are closed first, newest first. With no group open, a closer does
// nothing.
void CloseFormulaGroup() {
  if (s.overflow > 0) {
    s.overflow--;
    return;
  }
  if (s.depth == 0) return;
  const long long gx = TopX();
  switch (TopKind()) {
    case 1:
      SetY(Y() + (9 * S()) / 10);
      SetS(S() * 2);
      break;
    case 2:
      SetY(Y() - S() / 2);
      SetS(S() * 2);
      break;
    case 3:
      SetY(Y() - S());
      EmitFormulaLine(gx + S() / 8, Y() + S() / 8, X() + S() / 8, Y() + S() / 8);
      SetY(Y() + (3 * S()) / 4);
      SetX(X() + S() / 4);
      SetS(S() * 2);
      break;
    case 4:
      DrawRadical();
      break;
    case 5:
    case 7:
      SetS(S() * 2);
      SetY(Y() - (3 * S()) / 4);
      SetX(gx);
      break;
    case 6:
      SetS(S() * 2);
      SetX(gx);
      SetY(Y() + S());
      break;
    case 8:
      SetS(S() * 2);
      // After a limit wider than the name, the pen stays where the limit ended.
      if (X() < gx) SetX(gx);
      SetY(Y() - (3 * S()) / 8);
      break;
  }
  s.depth--;
}
