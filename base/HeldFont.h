// A font that an object keeps to draw with later. While a HeldFont names a
// font, the font cache does not unload it to make room for another; it
// converts to the X font it names, so it is used like one. The cache sits
// above this floor and reaches it through the hooks it installs.
#pragma once
#include <X11/X.h>

class HeldFont {
 public:
  HeldFont() = default;
  HeldFont(Font font) { Take(font); }  // NOLINT(google-explicit-constructor)
  HeldFont(const HeldFont& other) { Take(other.font_); }
  HeldFont& operator=(const HeldFont& other) { return *this = other.font_; }
  HeldFont& operator=(Font font);
  ~HeldFont() { Drop(); }

  operator Font() const { return font_; }  // NOLINT(google-explicit-constructor)

 private:
  void Take(Font font);
  void Drop();

  Font font_ = 0;
  unsigned generation_ = 0;  // the cache's, when the font was taken
};

// How held fonts tell the font cache: it installs these before it caches
// its first font, so before that there is nothing to hold.
struct FontHoldHooks {
  unsigned (*hold)(Font font);  // returns the cache's generation
  void (*release)(Font font, unsigned generation);
};
void InstallFontHoldHooks(FontHoldHooks hooks);
