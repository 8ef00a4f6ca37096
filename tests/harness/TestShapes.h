// Stand-in drawing objects for the document model's tests: a box that fills
// its zoomed rectangle in a palette colour and logs every draw, and a group
// that holds members the way the real group does.
#pragma once
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/Palette.h"
#include "base/Zoom.h"
#include "document/GroupMembers.h"
#include "objects/DrawContext.h"
#include "objects/DrawObject.h"

// Numbers of the objects drawn, in order; tests clear it.
inline std::vector<int>& DrawLog() {
  static std::vector<int> log;
  return log;
}

// Counts destructions, to check that each object is destroyed once.
inline int& Destroyed() {
  static int destroyed = 0;
  return destroyed;
}

class TestBox : public ColoredObject {
 public:
  TestBox(int x, int y, int w, int h, int colour, int number)
      : ColoredObject(x, y, w, h, colour, number) {}
  ~TestBox() override { ++Destroyed(); }

  TavoObject* Clone() override {
    return new TestBox(x, y, width, height, fcolor, number);
  }
  int GetType() override { return TYPE_FILLED_RECT; }
  void Write(FILE*) override {}
  void WritePostScript(FILE*) override {}
  MessageRecord* Encode(int, int*) override { return nullptr; }
  void Draw(float zoom, int dx, int dy) override {
    DrawLog().push_back(number);
    int sx, sy, sw, sh;
    GetScaledRect(zoom, &sx, &sy, &sw, &sh);
    SetDrawColour(PalettePixel(fcolor));
    SetDrawFunction(GXcopy);
    if (DrawWindow)
      XFillRectangle(DrawDisplay, DrawWindow, DrawWindowGC, sx + dx, sy + dy, sw, sh);
    if (DrawPixmap)
      XFillRectangle(DrawDisplay, DrawPixmap, DrawPixmapGC, sx + dx, sy + dy, sw, sh);
  }
  void DrawShape(int, int, float) override { DrawLog().push_back(1000 + number); }
  StateRecord* SwapState(StateRecord*) override { return nullptr; }
  void DrawHandles(float) override { DrawLog().push_back(2000 + number); }
  void WriteTemplate(FILE*) override {}
};

// Like the real group: a copy of the member array with a null after it,
// members marked -1 while the group exists and set back to 0 when it goes.
class TestGroup : public DrawObject {
 public:
  TestGroup(std::vector<DrawObject*> list, int number) : DrawObject(0, 0, 0, 0, number) {
    members = list;
    for (DrawObject* m : members) m->selection = -1;
    members.push_back(nullptr);
  }
  ~TestGroup() override {
    for (DrawObject* m : members)
      if (m) m->selection = 0;
    ++Destroyed();
  }

  TavoObject* Clone() override { return nullptr; }
  int GetType() override { return TYPE_GROUP; }
  void Write(FILE*) override {}
  void WritePostScript(FILE*) override {}
  MessageRecord* Encode(int, int*) override { return nullptr; }
  void Draw(float, int, int) override { DrawLog().push_back(number); }
  void DrawShape(int, int, float) override {}
  StateRecord* SwapState(StateRecord*) override { return nullptr; }
  void WriteTemplate(FILE*) override {}
  void Show() override {
    visible = 1;
    for (DrawObject* m : members)
      if (m) m->Show();
  }
  void Hide() override {
    visible = 0;
    for (DrawObject* m : members)
      if (m) m->Hide();
  }

  std::vector<DrawObject*> members;
};

inline void UseTestGroups() {
  TheGroupMembersReader = [](DrawObject* group) -> DrawObject* const* {
    return static_cast<TestGroup*>(group)->members.data();
  };
}

// A fixture with stand-in groups in use, nothing to draw on, an empty draw
// log, and boxes that it owns.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestGroups();
    DrawLog().clear();
    DrawWindow = 0;
    DrawPixmap = 0;
  }
  TestBox* Box(int n, int x = 0, int y = 0, int w = 10, int h = 10) {
    boxes.emplace_back(new TestBox(x, y, w, h, 1, n));
    return boxes.back().get();
  }
  std::vector<std::unique_ptr<TestBox>> boxes;
};
