#include "text/HeldFont.h"

#include "text/FontCache.h"

HeldFont& HeldFont::operator=(Font font) {
  // The new font is held before the old one is let go, so that assigning
  // the same font never leaves it unheld.
  Font old_font = font_;
  unsigned old_generation = generation_;
  Take(font);
  ReleaseFont(old_font, old_generation);
  return *this;
}

void HeldFont::Take(Font font) {
  font_ = font;
  generation_ = HoldFont(font);
}

void HeldFont::Drop() {
  ReleaseFont(font_, generation_);
  font_ = 0;
}
