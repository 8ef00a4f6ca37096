#include "base/HeldFont.h"

namespace {
FontHoldHooks Hooks = {nullptr, nullptr};

void Release(Font font, unsigned generation) {
  if (Hooks.release) Hooks.release(font, generation);
}
}  // namespace

void InstallFontHoldHooks(FontHoldHooks hooks) { Hooks = hooks; }

HeldFont& HeldFont::operator=(Font font) {
  // The new font is held before the old one is let go, so that assigning
  // the same font never leaves it unheld.
  Font old_font = font_;
  unsigned old_generation = generation_;
  Take(font);
  Release(old_font, old_generation);
  return *this;
}

void HeldFont::Take(Font font) {
  font_ = font;
  generation_ = Hooks.hold ? Hooks.hold(font) : 0;
}

void HeldFont::Drop() {
  Release(font_, generation_);
  font_ = 0;
}
