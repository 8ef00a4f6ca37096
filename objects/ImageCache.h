// The program-wide cache of decoded image files and their X renderings by
// path and size. Nothing in it is ever released: a file is decoded once
// (a file that cannot be read is remembered as missing) and each size is
// rendered once.
#pragma once
#include <X11/Xlib.h>

#include <string>
#include <unordered_map>

typedef struct _Image Image;  // ImageMagick's decoded image

struct ImageVersion {
  Pixmap pixmap = 0;
  XImage* ximage = nullptr;
  int width = 0, height = 0;  // the size it was made for
  ImageVersion* prev = nullptr;
  ImageVersion* next = nullptr;
};

struct ImageEntry {
  char* path = nullptr;    // the key, compared exactly
  Image* image = nullptr;  // null: the file could not be read
  ImageVersion* versions = nullptr;
  ImageEntry* next = nullptr;
  ImageEntry* prev = nullptr;
};

class ImageList {
 public:
  virtual ~ImageList() = default;
  virtual int GetType() { return 40; }

  // The rendering of the file at width x height, read and rendered on
  // first use; null when the file cannot be read or no rendering could be
  // made. Width and height 0 and 0 ask for the image's own size and
  // receive it.
  XImage* GetXImage(Display* display, Drawable drawable, const char* path, int& width,
                    int& height);
  Pixmap GetPixmap(Display* display, Drawable drawable, const char* path, int& width,
                   int& height);
  // The decoded image of exactly this path, or null.
  Image* FindImage(const char* path);
  void Append(ImageEntry* entry);

  ImageEntry* first = nullptr;
  ImageEntry* last = nullptr;

 private:
  ImageEntry* Lookup(const char* path);
  ImageVersion* Request(Display* display, Drawable drawable, const char* path, int& width,
                        int& height, bool pixmaps);
  // Finds entries without walking the list, so that loading many images
  // stays linear.
  std::unordered_map<std::string, ImageEntry*> index_;
};

extern ImageList ImageCache;
// When set, new renderings would be Pixmaps; nothing sets it.
extern unsigned char UsePixmaps;

// The decoded image of the file, or null (ImageMagick's warning printed).
// A picture whose pixels would take the memory left to images, or whose
// reading takes longer than ImageReadSeconds, is refused with one line.
// Formats that name further files or whose coder runs another program
// (PostScript, EPS, PDF, XPS, ...) are refused by name, before ImageMagick
// is asked, with one line naming the file and the format.
Image* ReadImageFile(const char* path);
// Whether the reader refuses the format (ImageMagick's name for it; null
// is refused).
bool RefusedImageFormat(const char* magick);
extern double ImageReadSeconds;
// Shuts ImageMagick down, removing whatever it keeps in the temporary
// directory; the decoded images are not to be used afterwards. At exit.
void EndImageReading();
