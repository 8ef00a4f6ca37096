// An image file shown on the page, scaled to the object's box. Renderings
// come from the image cache and are shared with every object of the same
// file and size.
#pragma once
#include <X11/Xlib.h>

#include <string>

#include "objects/DrawObject.h"

class ImageObj : public DrawObject {
 public:
  // Loads the rendering at once; width and height 0 take the image's size.
  ImageObj(const char* path, int x, int y, int number, int width, int height, float scale);
  // For copies: the given rendering instead of a load.
  ImageObj(const char* path, Pixmap pixmap, int x, int y, int width, int height, int number,
           float scale);
  ImageObj(const char* path, XImage* ximage, int x, int y, int width, int height, int number,
           float scale);

  ImageObj* Clone() override;
  int GetType() override { return TYPE_IMAGE; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float zoom, int dx, int dy) override;
  void DrawShape(int dx, int dy, float zoom) override;
  StateRecord* SwapState(StateRecord* state) override;
  void WriteTemplate(FILE* out) override { Write(out); }

  // Slot 18: the rendering at the object's size for the current target.
  virtual void LoadImage();
  // The rendering at another size (the zoom handler's); the box stays.
  void Reload(int render_width, int render_height);

  Pixmap pixmap = 0;
  XImage* ximage = nullptr;     // owned by the image cache
  XImage* zoomImage = nullptr;  // for a draw at a zoom that is neither 1.0 nor scale
  int zoomWidth = 0, zoomHeight = 0;  // the size zoomImage was asked for
  std::string path;
  float scale = 1.0f;  // the zoom that ximage was made for
};
