// A small XPM reader for the built-in icons.
#include "objects/XpmLoader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Palette.h"
#include "objects/DrawContext.h"

namespace {

constexpr size_t kValuesLine = 80;
constexpr size_t kColourText = 40;
constexpr int kMaxKey = 7;
constexpr int kMaxCount = 32767;

XpmColor** Table = nullptr;

void FreeTable() {
  if (!Table) return;
  for (int i = 0; i < kXpmBuckets; i++) {
    for (XpmColor* e = Table[i]; e;) {
      XpmColor* next = e->next;
      std::free(e);
      e = next;
    }
  }
  std::free(Table);
  Table = nullptr;
}

// The key of `cpp` characters at `text`, cut short at the end of the text.
void CopyKey(char* key, const char* text, int cpp) {
  int n = 0;
  while (n < cpp && text[n]) {
    key[n] = text[n];
    n++;
  }
  key[n] = '\0';
}

// The colour of a colour line: the text two characters after the first
// "c" from the end of the key on; pixel 0 when there is none or the
// server does not know it (as for "None").
unsigned long ColourPixel(Display* display, Colormap colormap, const char* line, int cpp) {
  size_t length = std::strlen(line);
  const char* c = std::strchr(line + (static_cast<size_t>(cpp) < length ? cpp : length), 'c');
  if (!c || !c[1]) return 0;
  char text[kColourText];
  std::snprintf(text, sizeof text, "%s", c + 2);
  XColor colour{};
  if (!XParseColor(display, colormap, text, &colour)) return 0;
  return BestPixel(display, colormap, &colour);
}

}  // namespace

int XpmInitTable() {
  FreeTable();
  Table = static_cast<XpmColor**>(std::calloc(kXpmBuckets, sizeof(XpmColor*)));
  return Table != nullptr;
}

int XpmHash(const char* key) {
  int sum = 0;
  for (const char* p = key; *p; p++) sum += static_cast<signed char>(*p);
  // Characters above 127 count negative: keep the bucket in the table.
  return ((sum % kXpmBuckets) + kXpmBuckets) % kXpmBuckets;
}

int XpmInsert(const XpmColor* entry) {
  if (!Table) return 0;
  XpmColor* copy = static_cast<XpmColor*>(std::malloc(sizeof(XpmColor)));
  if (!copy) return 0;
  *copy = *entry;
  copy->key[sizeof copy->key - 1] = '\0';
  int bucket = XpmHash(copy->key);
  copy->next = Table[bucket];
  Table[bucket] = copy;
  return 1;
}

XpmColor* XpmLookup(const char* key) {
  if (!Table) return nullptr;
  for (XpmColor* e = Table[XpmHash(key)]; e; e = e->next)
    if (std::strcmp(e->key, key) == 0) return e;
  return nullptr;
}

int LoadXPM(Display* display, Drawable drawable, const char* const* lines, Pixmap* pixmap) {
  if (!display || !lines || !lines[0] || !pixmap) return 0;
  char values[kValuesLine];
  std::snprintf(values, sizeof values, "%s", lines[0]);
  int width = 0, height = 0, colours = 0, cpp = 0;
  std::sscanf(values, "%d %d %d %d", &width, &height, &colours, &cpp);
  if (colours < 1 || cpp < 1) return 0;
  // Beyond the limits of the format: nothing to make a pixmap or a key of.
  if (cpp > kMaxKey || width < 1 || height < 1 || width > kMaxCount || height > kMaxCount ||
      colours > kMaxCount)
    return 0;
  for (int i = 1; i <= colours; i++)
    if (!lines[i]) return 0;

  if (!XpmInitTable()) {
    std::printf("Couldn't malloc hashtable in LoadXPM()!\n");
    return 0;
  }
  Colormap colormap = DrawColormap ? DrawColormap : DefaultColormap(display, DefaultScreen(display));
  for (int i = 1; i <= colours; i++) {
    XpmColor entry{};
    CopyKey(entry.key, lines[i], cpp);
    entry.pixel = ColourPixel(display, colormap, lines[i], cpp);
    if (!XpmInsert(&entry)) std::printf("Couldn't malloc hash entry in LoadXPM()!\n");
  }

  int screen = DefaultScreen(display);
  *pixmap = XCreatePixmap(display, drawable, static_cast<unsigned>(width),
                          static_cast<unsigned>(height),
                          static_cast<unsigned>(DefaultDepth(display, screen)));
  XGCValues gc_values;
  gc_values.function = GXcopy;
  GC gc = XCreateGC(display, *pixmap, GCFunction, &gc_values);
  int result = 1;
  bool have_foreground = false;
  unsigned long foreground = 0;
  for (int y = 0; y < height && result; y++) {
    const char* row = lines[1 + colours + y];
    size_t length = row ? std::strlen(row) : 0;
    for (int x = 0; x < width; x++) {
      size_t start = static_cast<size_t>(x) * static_cast<size_t>(cpp);
      if (start + static_cast<size_t>(cpp) > length) {  // a short row has no key here
        result = 0;
        break;
      }
      char key[kMaxKey + 1];
      CopyKey(key, row + start, cpp);
      XpmColor* entry = XpmLookup(key);
      if (!entry) {
        result = 0;
        break;
      }
      if (!have_foreground || entry->pixel != foreground) {
        XSetForeground(display, gc, entry->pixel);
        foreground = entry->pixel;
        have_foreground = true;
      }
      XDrawPoint(display, *pixmap, gc, x, y);
    }
  }
  XFreeGC(display, gc);
  return result;
}
