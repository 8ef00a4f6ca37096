// Text runs, and the glyphs of the notation that are placed apart from the
// pen or built from several items.
#include "text/FormulaPen.h"
#include "text/FormulaRules.h"

namespace {

using namespace formula_pen;
FormulaStateRecord& s = FormulaState;

const char kBar[] = "|";

float Size() { return static_cast<float>(s.size); }
// Steps the pen back over the item just emitted, which EmitFormulaText had advanced past. Pen 100
// and a + 7 wide leave the pen at 107, and Back returns it to 100 so the next glyph overlays it.
void Back() { SetX(X() - W()); }

void AtPen(const char* font, const char* text) { Emit(X(), Y(), font, Size(), text); }

}  // namespace

void FormulaRun(const char* text, int length) {
  EmitFormulaText(s.penX, s.penY, s.font, Size(), text, length);
}

void FormulaStar() { Emit(X(), Y() + S() / 4, s.font, Size(), "*"); }

void SetPrime() { Emit(X(), Y() - S() / 8, kBoldFont, Size(), "\x27"); }

void SetInfinity() { Emit(X(), Y(), kSymbolFont, Scaled(1.2), "\xA5"); }

void SetRightArrow() {
  Emit(X() + S() / 16, Y(), kSymbolFont, Size(), "\xAE");
  SetX(X() + S() / 8);
}

void SetBackslash() {
  AtPen(kRomanFont, "\\");
  SetX(X() + S() / 6);
}

// The three dots share one x because Back follows each of the first two. They stand S/2, S/4 and 0
// above the pen's y, and the pen ends past the lowest.
void SetVerticalDots() {
  Emit(X(), Y() - S() / 2, s.font, Size(), ".");
  Back();
  Emit(X(), Y() - S() / 4, s.font, Size(), ".");
  Back();
  Emit(X(), Y(), s.font, Size(), ".");
}

// Without Back, each dot starts where the previous one ended, so the dots step right as they step
// down.
void SetDiagonalDots() {
  Emit(X(), Y() - S() / 2, s.font, Size(), ".");
  Emit(X(), Y() - S() / 4, s.font, Size(), ".");
  Emit(X(), Y(), s.font, Size(), ".");
}

// The pen ends one slash width left of where the slash began. Pen 50 and a slash 6 wide go to 56,
// then to 44.
void SetNot() {
  Emit(X(), Y() + S() / 16, s.font, Scaled(1.2), "/");
  SetX(X() - 2 * W());
}

void SetPlusMinus() {
  Emit(X(), Y() - S() / 8, s.font, Size(), "+");
  Back();
  Emit(X(), Y() + S() / 8, s.font, Size(), "-");
}

void SetMinusPlus() {
  Emit(X(), Y() - S() / 8, s.font, Size(), "-");
  Back();
  Emit(X(), Y() + S() / 8, s.font, Size(), "+");
}

void SetTurnstile() {
  AtPen(kBoldFont, kBar);
  Back();
  AtPen(kBoldFont, "-");
  SetX(X() - W() / 2);
  AtPen(kBoldFont, "-");
}

void SetTop() {
  Emit(X(), Y() - (3 * S()) / 4, kBoldFont, Size(), "-");
  SetX(X() - W() / 2);
  Emit(X(), Y() - (3 * S()) / 4, kBoldFont, Size(), "-");
  Emit(X() - W() / 2, Y(), kRomanFont, Size(), kBar);
}

void SetModels() {
  AtPen(kBoldFont, kBar);
  Emit(X() - (3 * W()) / 4, Y(), kBoldFont, Size(), "=");
}

void SetParallel() {
  AtPen(kBoldFont, kBar);
  AtPen(kBoldFont, kBar);
}

void SetDashV() {
  AtPen(kBoldFont, "-");
  AtPen(kBoldFont, "-");
  AtPen(kBoldFont, kBar);
}
