// The presenter's telepointer: a fixed 32 x 32 masked image drawn on the
// window only, so that copying the backing pixmap back erases it.
#pragma once
#include <X11/Xlib.h>

#include "objects/DrawObject.h"

// The image shared by every pointer, built once per program.
extern Pixmap TelepointerMask;      // depth 1; 0 until built
extern Pixmap TelepointerPixmap;    // default depth; 0 until built
extern int TelepointerImagePending; // 1 until the image has been built

class TavoPointer : public DrawObject {
 public:
  TavoPointer();
  TavoPointer(int x, int y, int status);

  TavoPointer* Clone() override { return nullptr; }
  int GetType() override { return TYPE_POINTER; }
  void Write(FILE* out) override;
  void WritePostScript(FILE*) override {}
  MessageRecord* Encode(int page, int* length) override;

  // The tip at the zoomed position of (x, y); offsets do not apply, the
  // pointer marks a place in the drawing area.
  void Draw(float zoom, int dx, int dy) override;
  // Where Draw puts the image's top-left corner at the zoom: the tip's
  // place less the hot spot, raised to 0.
  void Corner(float zoom, long long* cx, long long* cy) const;
  void DrawShape(int, int, float) override { Draw(1.0f, 0, 0); }
  StateRecord* SwapState(StateRecord*) override { return nullptr; }
  void GetBBox(int* x1, int* y1, int* x2, int* y2) override;
  void WriteTemplate(FILE* out) override { Write(out); }

  // Slot 18: builds the shared image once a window exists.
  virtual void BuildImage();

  void MoveTo(int px, int py);
  void Enable() { status = 1; }
  void Disable() { status = 0; }

  int status = 0;  // 1: Draw paints the pointer
};
