// A text caret drawn by inversion: drawing it twice at one place erases it.
#pragma once

class TextCursor {
 public:
  TextCursor(int x, int y, double height);
  virtual ~TextCursor() = default;

  // Mode 1 only draws at (px, py), mode 2 only erases the caret where it
  // is; any other mode erases it and draws it again at (px, py).
  virtual void Draw(int mode, int px, int py, float zoom);

  int x, y;    // page pixels; y is the baseline
  int height;  // page pixels
};
