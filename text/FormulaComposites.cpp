// Text runs, and the glyphs of the notation that are placed apart from the
// pen or built from several items.
#include "text/FormulaPen.h"
#include "text/FormulaRules.h"

namespace {

using namespace formula_pen;
FormulaStateRecord& s = FormulaState;

const char kSymbol[] = "Symbol";
const char kBold[] = "Times-Bold";
const char kRoman[] = "Times-Roman";
const char kBar[] = "|";

float Size() { return static_cast<float>(s.size); }
void Back() { SetX(X() - W()); }

void At(long long x, long long y, const char* font, float size, const char* text) {
  EmitFormulaText(SaturateInt(x), SaturateInt(y), font, size, text);
}
void AtPen(const char* font, const char* text) { At(X(), Y(), font, Size(), text); }

}  // namespace

void FormulaRun(const char* text, int length) {
  EmitFormulaText(s.penX, s.penY, s.font, Size(), text, length);
}

void FormulaStar() { At(X(), Y() + S() / 4, s.font, Size(), "*"); }

void SetPrime() { At(X(), Y() - S() / 8, kBold, Size(), "\x27"); }

void SetInfinity() { At(X(), Y(), kSymbol, Scaled(1.2), "\xA5"); }

void SetRightArrow() {
  At(X() + S() / 16, Y(), kSymbol, Size(), "\xAE");
  SetX(X() + S() / 8);
}

void SetBackslash() {
  AtPen(kRoman, "\\");
  SetX(X() + S() / 6);
}

void SetVerticalDots() {
  At(X(), Y() - S() / 2, s.font, Size(), ".");
  Back();
  At(X(), Y() - S() / 4, s.font, Size(), ".");
  Back();
  At(X(), Y(), s.font, Size(), ".");
}

void SetDiagonalDots() {
  At(X(), Y() - S() / 2, s.font, Size(), ".");
  At(X(), Y() - S() / 4, s.font, Size(), ".");
  At(X(), Y(), s.font, Size(), ".");
}

void SetNot() {
  At(X(), Y() + S() / 16, s.font, Scaled(1.2), "/");
  SetX(X() - 2 * W());
}

void SetPlusMinus() {
  At(X(), Y() - S() / 8, s.font, Size(), "+");
  Back();
  At(X(), Y() + S() / 8, s.font, Size(), "-");
}

void SetMinusPlus() {
  At(X(), Y() - S() / 8, s.font, Size(), "-");
  Back();
  At(X(), Y() + S() / 8, s.font, Size(), "+");
}

void SetTurnstile() {
  AtPen(kBold, kBar);
  Back();
  AtPen(kBold, "-");
  SetX(X() - W() / 2);
  AtPen(kBold, "-");
}

void SetTop() {
  At(X(), Y() - (3 * S()) / 4, kBold, Size(), "-");
  SetX(X() - W() / 2);
  At(X(), Y() - (3 * S()) / 4, kBold, Size(), "-");
  At(X() - W() / 2, Y(), kRoman, Size(), kBar);
}

void SetModels() {
  AtPen(kBold, kBar);
  At(X() - (3 * W()) / 4, Y(), kBold, Size(), "=");
}

void SetParallel() {
  AtPen(kBold, kBar);
  AtPen(kBold, kBar);
}

void SetDashV() {
  AtPen(kBold, "-");
  AtPen(kBold, "-");
  AtPen(kBold, kBar);
}
