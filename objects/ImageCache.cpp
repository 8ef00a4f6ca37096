/*
 * Caches images read from files by path, each with renderings at the sizes asked for. Request
 * finds or creates the path's entry through the index that Append fills. It then reuses a version
 * of exactly the asked size, or appends and renders a new one as a pixmap or an XImage. GetXImage
 * and GetPixmap pick the mode and return the matching handle. A path whose file could not be read
 * keeps its entry with a null image.
 */
#include "objects/ImageCache.h"

#include <cstring>

#include <magick/MagickCore.h>

#include "objects/ImageRender.h"

ImageList ImageCache;
// Chooses the rendering mode for the first version of each new entry.
unsigned char UsePixmaps = 0;

namespace {

void ImageSize(Image* image, int& width, int& height) {
  width = static_cast<int>(image->columns);
  height = static_cast<int>(image->rows);
}

// Fills a version with a rendering of the requested size; a size with one
// side 0 gets none.
void Render(ImageVersion* version, Display* display, Drawable drawable, Image* image,
            bool pixmaps) {
  // A request such as 300 x 0 therefore leaves the version without a rendering.
  if (version->width == 0 || version->height == 0) return;
  if (pixmaps)
    version->pixmap = MakePixmap(display, drawable, image, version->width, version->height);
  else
    version->ximage = MakeXImage(display, drawable, image, version->width, version->height);
}

}  // namespace

void ImageList::Append(ImageEntry* entry) {
  entry->prev = last;
  entry->next = nullptr;
  if (last)
    last->next = entry;
  else
    first = entry;
  last = entry;
  // Only entries with a path are indexed, so Lookup never finds one without a path.
  if (entry->path) index_.emplace(entry->path, entry);
}

ImageEntry* ImageList::Lookup(const char* path) {
  auto found = index_.find(path);
  return found == index_.end() ? nullptr : found->second;
}

Image* ImageList::FindImage(const char* path) {
  if (!path) return nullptr;
  ImageEntry* entry = Lookup(path);
  return entry ? entry->image : nullptr;
}

ImageVersion* ImageList::Request(Display* display, Drawable drawable, const char* path,
                                 int& width, int& height, bool pixmaps) {
  if (!path) return nullptr;
  if (ImageEntry* entry = Lookup(path)) {
    if (!entry->image) return nullptr;  // missing: not read again
    // Both sides 0 means the image's own size, written back through the references: asking 0 x 0
    // of a 640 x 480 image renders and reports 640 x 480.
    if (width == 0 && height == 0) ImageSize(entry->image, width, height);
    if (width == 0 || height == 0) return nullptr;
    // Versions match only on exact size. The loop leaves tail on the last version, and tail is set
    // because each entry made below starts with one version.
    ImageVersion* tail = entry->versions;
    for (ImageVersion* v = entry->versions; v; v = v->next) {
      if (v->width == width && v->height == height) return v;
      tail = v;
    }
    ImageVersion* version = new ImageVersion;
    version->width = width;
    version->height = height;
    version->prev = tail;
    tail->next = version;
    Render(version, display, drawable, entry->image, pixmaps);
    return version;
  }

  ImageEntry* entry = new ImageEntry;
  // The entry keeps its own copy of the path.
  entry->path = strdup(path);
  entry->versions = new ImageVersion;
  entry->image = ReadImageFile(path);
  Append(entry);
  // On a failed read the first caller still gets the empty first version; later calls see the null
  // image and get null.
  if (!entry->image) return entry->versions;
  if (width == 0 && height == 0) ImageSize(entry->image, width, height);
  entry->versions->width = width;
  entry->versions->height = height;
  // A new entry renders by the global mode, whichever getter asked.
  Render(entry->versions, display, drawable, entry->image, UsePixmaps != 0);
  return entry->versions;
}

XImage* ImageList::GetXImage(Display* display, Drawable drawable, const char* path, int& width,
                             int& height) {
  ImageVersion* version = Request(display, drawable, path, width, height, false);
  return version ? version->ximage : nullptr;
}

Pixmap ImageList::GetPixmap(Display* display, Drawable drawable, const char* path, int& width,
                            int& height) {
  ImageVersion* version = Request(display, drawable, path, width, height, true);
  return version ? version->pixmap : 0;
}
