// Previous values exchanged by SwapState. Owns its strings.
#pragma once
#include <string>

struct StateRecord {
  int x = 0, y = 0;
  int width = 0, height = 0;
  int fcolor = 0;
  int linewidth = 0;
  std::string text;   // text items and formulas
  std::string font;   // text items and formulas
  float size = 0.0f;  // text items and formulas
};
