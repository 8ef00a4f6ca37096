// The pen, the size and the last item's width as the rules read them. The
// state holds ints; every step is worked in 64 bits and held to the int
// range, so that no size or position from a source overflows.
#pragma once
#include <cstring>

#include "base/Zoom.h"
#include "text/FormulaLayout.h"
#include "text/TextItem.h"

namespace formula_pen {

inline long long X() { return FormulaState.penX; }
inline long long Y() { return FormulaState.penY; }
inline long long S() { return FormulaState.size; }
inline void SetX(long long v) { FormulaState.penX = SaturateInt(v); }
inline void SetY(long long v) { FormulaState.penY = SaturateInt(v); }
inline void SetS(long long v) { FormulaState.size = SaturateInt(v); }
// S times a factor, the double-precision product passed on as a float.
inline float Scaled(double factor) {
  return static_cast<float>(static_cast<double>(FormulaState.size) * factor);
}
// The width of the item emitted last (0 before the first).
inline long long W() { return FormulaState.lastItem ? FormulaState.lastItem->textWidth : 0; }

inline void Emit(long long x, long long y, const char* font, float size, const char* text,
                 int length) {
  EmitFormulaText(SaturateInt(x), SaturateInt(y), font, size, text, length);
}
inline void Emit(long long x, long long y, const char* font, float size, const char* text) {
  Emit(x, y, font, size, text, static_cast<int>(std::strlen(text)));
}

}  // namespace formula_pen
