// Image objects: a file's rendering from the cache, drawn in the object's box.
#include "objects/ImageObj.h"

#include <algorithm>
#include <cstdlib>

#include "base/MessageRecord.h"
#include "base/PathNames.h"
#include "base/TagEscapes.h"
#include "base/UnitLayouts.h"
#include "base/Zoom.h"
#include "objects/BoxShape.h"
#include "objects/DrawContext.h"
#include "objects/ImageCache.h"
#include "objects/Targets.h"

namespace {


// Corners may come in either order: the picture is made at the box's
// absolute size, and shown from its normalised corner.
int AbsoluteSize(long long size) { return SaturateInt(size < 0 ? -size : size); }

void Normalise(long long* pos, long long* size) {
  if (*size < 0) {
    *pos += *size;
    *size = -*size;
  }
}

Drawable CurrentTarget() {
  if (!DrawDisplay) return 0;
  return DrawWindow ? static_cast<Drawable>(DrawWindow) : static_cast<Drawable>(DrawPixmap);
}

// Keeps a destination span inside X's 16-bit coordinates, moving the
// source start along so that what is shown stays in place.
void ClipSpan(long long* pos, long long* source, long long* size) {
  constexpr long long kMin = -32768, kMax = 32767;
  if (*pos < kMin) {
    *source += kMin - *pos;
    *size -= kMin - *pos;
    *pos = kMin;
  }
  if (*pos + *size > kMax) *size = kMax - *pos;
}

// Copies the top-left w x h of a picture of the given size to (x, y) on
// every target; nothing outside the picture is read.
template <class Copy>
void CopyToTargets(long long x, long long y, long long w, long long h, long long picture_width,
                   long long picture_height, Copy copy) {
  w = std::min(w, picture_width);
  h = std::min(h, picture_height);
  long long sx = 0, sy = 0;
  ClipSpan(&x, &sx, &w);
  ClipSpan(&y, &sy, &h);
  if (w <= 0 || h <= 0) return;
  ForEachTarget([&](Drawable target, GC gc) {
    copy(target, gc, static_cast<int>(sx), static_cast<int>(sy), static_cast<unsigned>(w),
         static_cast<unsigned>(h), static_cast<int>(x), static_cast<int>(y));
  });
}

void PutImage(XImage* image, long long x, long long y, long long w, long long h) {
  CopyToTargets(x, y, w, h, image->width, image->height,
                [&](Drawable target, GC gc, int sx, int sy, unsigned cw, unsigned ch, int tx,
                    int ty) { XPutImage(DrawDisplay, target, gc, image, sx, sy, tx, ty, cw, ch); });
}

void CopyPixmap(Pixmap pixmap, long long x, long long y, long long w, long long h) {
  Window root;
  int px, py;
  unsigned pw = 0, ph = 0, border, depth;
  if (!XGetGeometry(DrawDisplay, pixmap, &root, &px, &py, &pw, &ph, &border, &depth)) return;
  CopyToTargets(x, y, w, h, pw, ph,
                [&](Drawable target, GC gc, int sx, int sy, unsigned cw, unsigned ch, int tx,
                    int ty) { XCopyArea(DrawDisplay, pixmap, target, gc, sx, sy, cw, ch, tx, ty); });
}

}  // namespace

ImageObj::ImageObj(const char* image_path, int px, int py, int number, int w, int h,
                   float image_scale)
    : DrawObject(px, py, w, h, number), path(image_path ? image_path : ""), scale(image_scale) {
  LoadImage();
}

ImageObj::ImageObj(const char* image_path, Pixmap picture, int px, int py, int w, int h,
                   int number, float image_scale)
    : DrawObject(px, py, w, h, number),
      pixmap(picture),
      path(image_path ? image_path : ""),
      scale(image_scale) {}

ImageObj::ImageObj(const char* image_path, XImage* picture, int px, int py, int w, int h,
                   int number, float image_scale)
    : DrawObject(px, py, w, h, number),
      ximage(picture),
      path(image_path ? image_path : ""),
      scale(image_scale) {}

ImageObj* ImageObj::Clone() {
  if (pixmap) return new ImageObj(path.c_str(), pixmap, x, y, width, height, number, scale);
  return new ImageObj(path.c_str(), ximage, x, y, width, height, number, scale);
}

void ImageObj::LoadImage() {
  Drawable target = CurrentTarget();
  if (UsePixmaps || !target) return;
  // A box of size 0 x 0 takes the image's own size; any other keeps its
  // signs, only the rendering is made at the absolute size.
  int w = AbsoluteSize(width), h = AbsoluteSize(height);
  ximage = ImageCache.GetXImage(DrawDisplay, target, path.c_str(), w, h);
  if (width == 0 && height == 0) {
    width = w;
    height = h;
  }
}

void ImageObj::Reload(int render_width, int render_height) {
  Drawable target = CurrentTarget();
  if (!target) return;
  int w = AbsoluteSize(render_width), h = AbsoluteSize(render_height);
  ximage = ImageCache.GetXImage(DrawDisplay, target, path.c_str(), w, h);
}

void ImageObj::Draw(float zoom, int dx, int dy) {
  if (!pixmap && !ximage) return;
  SetDrawFunction(GXcopy);
  long long tx = ZoomShifted(x, scale, dx), ty = ZoomShifted(y, scale, dy);
  long long tw = ZoomValue(width, scale), th = ZoomValue(height, scale);
  Normalise(&tx, &tw);
  Normalise(&ty, &th);
  if (pixmap) {
    CopyPixmap(pixmap, tx, ty, tw, th);
    return;
  }
  if (zoom == 1.0f || zoom == scale) {
    PutImage(ximage, tx, ty, tw, th);
    DrawHandles(zoom);
    return;
  }
  int sx, sy, sw, sh;
  GetScaledRect(zoom, &sx, &sy, &sw, &sh);
  if (sw == 0 || sh == 0) return;
  long long zx = sx, zy = sy, zw = sw, zh = sh;
  Normalise(&zx, &zw);
  Normalise(&zy, &zh);
  // A rendering serves the size it was made for only: at every other zoom
  // the cache is asked again (it keeps each size once).
  Drawable target = CurrentTarget();
  if (target && (zw != zoomWidth || zh != zoomHeight)) {
    zoomWidth = AbsoluteSize(zw);
    zoomHeight = AbsoluteSize(zh);
    zoomImage = ImageCache.GetXImage(DrawDisplay, target, path.c_str(), zoomWidth, zoomHeight);
  }
  if (zoomImage && zw == zoomWidth && zh == zoomHeight) PutImage(zoomImage, zx + dx, zy + dy, zw, zh);
}

void ImageObj::DrawShape(int dx, int dy, float zoom) {
  DrawRectangle(ShapeBox(*this, dx, dy, zoom), false);
}

StateRecord* ImageObj::SwapState(StateRecord* state) {
  StateRecord* previous = new StateRecord;
  previous->x = x;
  previous->y = y;
  if (state) {
    x = state->x;
    y = state->y;
  }
  return previous;
}

void ImageObj::Write(FILE* out) {
  char* name = nullptr;
  BaseName(path.c_str(), &name);
  std::fprintf(out, "<IMAGE x=%d y=%d width=%d height=%d fname=", x, y, width, height);
  WritePlainValue(out, name);
  std::fprintf(out, " position=%d></IMAGE>\n", static_cast<int>(position));
  std::free(name);
}

MessageRecord* ImageObj::Encode(int page, int* length) {
  MessageRecord* record = EncodeCorners(*this, ImageFields::kLength, TYPE_IMAGE, page, length);
  record->PutWord(ImageFields::kFormat, 2);
  char* name = nullptr;
  BaseName(path.c_str(), &name);
  record->PutString(ImageFields::kName, ImageFields::kNameField, name);
  std::free(name);
  record->PutWord(ImageFields::kWordA, 0);
  record->PutWord(ImageFields::kWordB, 1);
  return record;
}
