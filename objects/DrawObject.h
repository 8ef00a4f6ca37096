// The drawable bases: DrawObject, ColoredObject, OutLineObject.
#pragma once
#include <cstddef>

#include "objects/SelectionMark.h"
#include "objects/StackPosition.h"
#include "objects/StateRecord.h"
#include "objects/TavoObject.h"

// The pixels round an object that still belong to it: a hit reaches this
// far beyond an edge or half a line's width, and every bounding box has
// this margin.
constexpr int kHitMargin = 5;

class DrawObject : public TavoObject, public Selectable {
 public:
  DrawObject(int x, int y, int width, int height, int number)
      : TavoObject(number), x(x), y(y), width(width), height(height) {}
  DrawObject() : TavoObject(-1) {}
  // A group that still holds the object lets go of it first.
  ~DrawObject() override;
  // Carved from slabs of the object's size, kept for reuse: a page holds
  // hundreds of thousands of objects, and a heap block each would cost a
  // header and the heap's slow path for every new one.
  static void* operator new(size_t size);
  static void operator delete(void* object, size_t size);

  // Slots 7 to 17, in this order.
  virtual void Draw(float zoom, int dx, int dy) = 0;
  virtual void DrawShape(int dx, int dy, float zoom) = 0;
  virtual StateRecord* SwapState(StateRecord* state) = 0;
  virtual void DrawHandles(float zoom);
  virtual void Move(int dx, int dy);
  virtual void GetBBox(int* x1, int* y1, int* x2, int* y2);
  virtual void GetScaledRect(float zoom, int* sx, int* sy, int* sw, int* sh);
  virtual int Contains(int px, int py);
  virtual void WriteTemplate(FILE* out) = 0;
  virtual void Show() { visible = 1; }
  virtual void Hide() { visible = 0; }
  // False for an object whose element would read back as no object (a text
  // without characters): it writes nothing then.
  virtual bool HasWrittenContent() { return true; }

  int x = 0, y = 0;
  int width = 0, height = 0;
  StackPosition position = 0;  // place in the page's display order; 0 = not placed
  unsigned char visible = 1;
  // Hidden by its own deletion (a delete unit, or a stroke that took it):
  // whatever shows a group or an overlay page holding it leaves it hidden,
  // and only its own undo clears this and shows it (see DeletionHides).
  unsigned char deleted = 0;
  // Held by a template, which draws it under its pages; never destroyed
  // while the document lives.
  unsigned char templated = 0;
};

class ColoredObject : public DrawObject {
 public:
  ColoredObject(int x, int y, int width, int height, int fcolor, int number)
      : DrawObject(x, y, width, height, number), fcolor(fcolor) {}
  ColoredObject() = default;

  int fcolor = 0;  // palette index
};

class OutLineObject : public ColoredObject {
 public:
  OutLineObject(int x, int y, int width, int height, int fcolor, int linewidth,
                int linestyle, int number)
      : ColoredObject(x, y, width, height, fcolor, number),
        linewidth(linewidth),
        linestyle(linestyle) {}
  OutLineObject() = default;

  int linewidth = 0;  // page pixels at zoom 1.0
  int linestyle = 0;  // 0 solid, 1 to 5 dashed
};
