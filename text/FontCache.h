// The font cache: every pair of PostScript name and size is turned into an
// X font once, through the font map, and kept. A full cache makes room by
// unloading the font asked for least recently among those that no object
// holds (see HeldFont), so the fonts it keeps stay bounded.
#pragma once
#include <X11/Xlib.h>

#include <string>

struct FontCacheEntry {
  std::string name;  // the PostScript name as it was requested
  float size = 0.0f;
  std::string xlfd;  // the X font name that was loaded
  Font font = 0;     // 0: a free slot
  XFontStruct* info = nullptr;  // the font's information, kept with it
  Display* display = nullptr;   // the connection it was loaded on
  int holds = 0;                // HeldFonts naming it: never unloaded while > 0
  unsigned long long used = 0;  // when it was last asked for
};

constexpr int kFontCacheSize = 1000;
// Larger sizes are asked of the server at this pixel size: the server takes
// ever longer to scale a bitmap font and finally refuses it with an error
// that ends the program. It is the page's height.
constexpr float kMaxFontPixels = 1024.0f;

extern FontCacheEntry FontCache[kFontCacheSize];
extern const char kDefaultFontName[];

// Frees every slot (the fonts stay loaded on their connection). Fonts held
// before stay valid but are no longer the cache's.
void ResetFontCache();

// A HeldFont's bookkeeping: HoldFont returns the cache's generation, which
// ReleaseFont needs so that a font held before a reset is left alone.
unsigned HoldFont(Font font);
void ReleaseFont(Font font, unsigned generation);

// The font of the first slot with this name and exactly this size, or
// minus the index of the first free slot (-kFontCacheSize when full).
long LookupFontCache(const char* name, float size);

// The X font name to load for a map entry at a size.
std::string MatchXFont(Display* display, float size, int index);

// The choice among the names that the server lists for an entry's pattern:
// scalable when the smallest listed pixel size is 0, else the index of the
// listed name whose size serves the requested one best.
struct ListedFontChoice {
  bool scalable;
  int index;
};
ListedFontChoice ChooseListedFont(char** names, int count, size_t prefix_length, float size);

// The X font for a PostScript name and a size in pixels. Never fails while
// the server has the default font; 0 only when it has no font at all. A
// font that nothing holds is good until the next call: keep it in a
// HeldFont to draw with it later. Only when every slot is held is a miss
// served by the held font of the nearest size, the same name preferred.
Font LoadFont(Display* display, const char* name, float size);
Font LoadDefaultFont(Display* display);

// The information of a font that LoadFont returned, or null when the cache
// does not hold it.
XFontStruct* CachedFontInfo(Font font);

// A font's information for measuring: the cache's copy when there is one,
// else queried from the server and freed again with this object.
class FontInfo {
 public:
  FontInfo(Display* display, Font font);
  ~FontInfo();
  FontInfo(const FontInfo&) = delete;
  FontInfo& operator=(const FontInfo&) = delete;
  XFontStruct* get() const { return info_; }

 private:
  XFontStruct* info_ = nullptr;
  bool owned_ = false;
};
