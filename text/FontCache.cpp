// Fonts loaded once per name and size through the font map, unloaded when not held.
#include "text/FontCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/HeldFont.h"
#include "base/Zoom.h"
#include "text/FontMap.h"

FontCacheEntry FontCache[kFontCacheSize];
const char kDefaultFontName[] = "-adobe-times-medium-r-normal--17-120-100-100-p-0-iso8859-1";

namespace {

int FontCacheUsed = 0;  // slots fill in order from the first
constexpr int kMaxListedFonts = 100;
unsigned long long Clock = 0;  // counts requests, for the slots' last use
unsigned Generation = 0;       // counts resets
// Objects that outlive the cache at exit may still let their fonts go.
bool CacheAlive = true;
struct CacheEnd {
  ~CacheEnd() { CacheAlive = false; }
} TheCacheEnd;

int FindSlot(const char* name, float size) {
  for (int i = 0; i < FontCacheUsed; i++)
    if (FontCache[i].size == size && FontCache[i].name == name) return i;
  return -1;
}

int SlotOfFont(Font font) {
  if (!font || !CacheAlive) return -1;
  for (int i = 0; i < FontCacheUsed; i++)
    if (FontCache[i].font == font) return i;
  return -1;
}

// The slot to reuse when the cache is full: the least recently asked for
// of those that nothing holds, or -1 when every one is held.
int EvictableSlot() {
  int best = -1;
  for (int i = 0; i < FontCacheUsed; i++)
    if (FontCache[i].holds == 0 && (best < 0 || FontCache[i].used < FontCache[best].used)) best = i;
  return best;
}

// The held font nearest in size, the requested name first.
int NearestSlot(const char* name, float size) {
  int best = -1;
  bool best_named = false;
  float best_gap = 0.0f;
  for (int i = 0; i < FontCacheUsed; i++) {
    bool named = FontCache[i].name == name;
    float gap = std::fabs(FontCache[i].size - size);
    if (best < 0 || (named && !best_named) || (named == best_named && gap < best_gap)) {
      best = i;
      best_named = named;
      best_gap = gap;
    }
  }
  return best;
}

// Unloads a slot's font; one from another connection is only forgotten.
void Evict(FontCacheEntry& entry, Display* display) {
  if (entry.info) {
    if (entry.display == display) XFreeFont(display, entry.info);
    else XFreeFontInfo(nullptr, entry.info, 1);
  }
  entry = FontCacheEntry();
}

// The first fields of an entry's X name, up to the pixel size. An empty
// slant stays an empty field.
std::string NamePrefix(const FontMapEntry& e) {
  std::string prefix = "-" + e.foundry + "-" + e.family + "-" + e.weight + "-";
  if (e.slant) prefix += e.slant;
  prefix += "-" + e.setwidth + "-" + e.addstyle + "-";
  return prefix;
}

// The pixel size of a listed name: the digits after its first n characters.
int ListedPixelSize(const char* name, size_t n) {
  if (strnlen(name, n) < n) return 0;
  long long v = 0;
  for (const char* p = name + n; *p >= '0' && *p <= '9'; p++)
    if (v <= INT_MAX) v = v * 10 + (*p - '0');
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// NaN asks for size 0; sizes above the limit ask for the limit.
float RequestSize(float size) {
  if (std::isnan(size)) return 0.0f;
  return std::min(size, kMaxFontPixels);
}

// Opens the name, else the default font, else "fixed"; the name is set to
// the one opened. A name that the server cannot open gives no error event.
XFontStruct* OpenFont(Display* display, std::string* xlfd) {
  const std::string tries[] = {*xlfd, kDefaultFontName, "fixed"};
  for (int i = 0; i < 3; i++) {
    if (i > 0 && tries[i] == tries[0]) continue;
    if (XFontStruct* info = XLoadQueryFont(display, tries[i].c_str())) {
      *xlfd = tries[i];
      return info;
    }
  }
  return nullptr;
}

// Loads the font for a request through the map into a slot, unloading what
// the slot held.
Font LoadIntoSlot(Display* display, const char* name, float size, int slot) {
  static const bool hooked = (InstallFontHoldHooks({HoldFont, ReleaseFont}), true);
  (void)hooked;
  int index = FindFontMapEntry(name);
  if (index < 0) {
    std::fprintf(stderr, "Font %s not found - choosing Times\n", name);
    index = FindFontMapEntry("Times-Roman");
  }
  std::string xlfd = index >= 0 ? MatchXFont(display, size, index) : kDefaultFontName;
  XFontStruct* info = OpenFont(display, &xlfd);
  if (!info) return 0;
  FontCacheEntry& entry = FontCache[slot];
  Evict(entry, display);
  entry.name = name;
  entry.size = size;
  entry.xlfd = xlfd;
  entry.font = info->fid;
  entry.info = info;
  entry.display = display;
  entry.used = ++Clock;
  FontCacheUsed = std::max(FontCacheUsed, slot + 1);
  return entry.font;
}

}  // namespace

void ResetFontCache() {
  for (int i = 0; i < FontCacheUsed; i++) {
    if (FontCache[i].info) XFreeFontInfo(nullptr, FontCache[i].info, 1);
    FontCache[i] = FontCacheEntry();
  }
  FontCacheUsed = 0;
  Generation++;
}

unsigned HoldFont(Font font) {
  int slot = SlotOfFont(font);
  if (slot >= 0) FontCache[slot].holds++;
  return Generation;
}

void ReleaseFont(Font font, unsigned generation) {
  if (generation != Generation) return;
  int slot = SlotOfFont(font);
  if (slot >= 0 && FontCache[slot].holds > 0) FontCache[slot].holds--;
}

long LookupFontCache(const char* name, float size) {
  int slot = FindSlot(name, size);
  return slot >= 0 ? static_cast<long>(FontCache[slot].font) : -FontCacheUsed;
}

ListedFontChoice ChooseListedFont(char** names, int count, size_t prefix_length, float size) {
  std::vector<std::pair<int, int>> sizes;  // pixel size, listing index
  for (int i = 0; i < count && i < kMaxListedFonts; i++)
    sizes.emplace_back(ListedPixelSize(names[i], prefix_length), i);
  if (sizes.empty()) return {false, -1};
  std::stable_sort(sizes.begin(), sizes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  if (sizes.front().first == 0) return {true, -1};
  int t = TruncToInt(size);
  for (size_t i = 0; i < sizes.size(); i++) {
    if (sizes[i].first == t) return {false, sizes[i].second};
    if (i + 1 < sizes.size() && sizes[i].first < t && t < sizes[i + 1].first) {
      bool lower = t - sizes[i].first <= sizes[i + 1].first - t;
      return {false, sizes[lower ? i : i + 1].second};
    }
  }
  // Outside the listed sizes: the nearest end.
  return {false, t < sizes.front().first ? sizes.front().second : sizes.back().second};
}

std::string MatchXFont(Display* display, float size, int index) {
  if (index < 0 || static_cast<size_t>(index) >= FontMap.size()) return kDefaultFontName;
  const FontMapEntry& e = FontMap[index];
  std::string prefix = NamePrefix(e);
  std::string charset = e.registry + "-" + e.encoding;
  std::string pattern = prefix + "*-*-*-*-*-*-" + charset;
  int count = 0;
  char** names = XListFonts(display, pattern.c_str(), 10000, &count);
  if (!names || count <= 0) {
    if (names) XFreeFontNames(names);
    std::fputs("Wrong Template!\n", stderr);
    return kDefaultFontName;
  }
  ListedFontChoice choice = ChooseListedFont(names, count, prefix.size(), size);
  std::string name;
  if (choice.scalable) {
    // At 72 dots per inch a point is a pixel.
    int points = TruncToInt(std::nearbyint(static_cast<double>(size) * 10.0));
    name = prefix + "*-" + std::to_string(points) + "-72-72-*-*-" + charset;
  } else {
    name = names[choice.index];
  }
  XFreeFontNames(names);
  return name;
}

Font LoadFont(Display* display, const char* name, float size) {
  if (!display) return 0;
  if (!name) name = "";
  size = RequestSize(size);
  int slot = FindSlot(name, size);
  if (slot < 0) {
    slot = FontCacheUsed < kFontCacheSize ? FontCacheUsed : EvictableSlot();
    if (slot >= 0) return LoadIntoSlot(display, name, size, slot);
    // Every slot is drawn with: loading one more font for each further
    // size would grow without end.
    slot = NearestSlot(name, size);
  }
  FontCache[slot].used = ++Clock;
  return FontCache[slot].font;
}

Font LoadDefaultFont(Display* display) { return XLoadFont(display, kDefaultFontName); }

XFontStruct* CachedFontInfo(Font font) {
  if (!font) return nullptr;
  for (int i = 0; i < FontCacheUsed; i++)
    if (FontCache[i].font == font) return FontCache[i].info;
  return nullptr;
}

FontInfo::FontInfo(Display* display, Font font) : info_(CachedFontInfo(font)) {
  if (!info_ && display && font) {
    info_ = XQueryFont(display, font);
    owned_ = info_ != nullptr;
  }
}

FontInfo::~FontInfo() {
  if (owned_) XFreeFontInfo(nullptr, info_, 1);
}
