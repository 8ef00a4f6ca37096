// A marker whose only working operation encodes the command that
// dissolves the group with its number.
#pragma once
#include "objects/DrawObject.h"

class UngroupObject : public DrawObject {
 public:
  explicit UngroupObject(int number) : DrawObject() { this->number = number; }

  UngroupObject* Clone() override { return nullptr; }
  int GetType() override { return TYPE_UNGROUP; }
  void Write(FILE*) override {}
  void WritePostScript(FILE*) override {}
  MessageRecord* Encode(int page, int* length) override;

  void Draw(float, int, int) override {}
  void DrawShape(int, int, float) override {}
  StateRecord* SwapState(StateRecord*) override { return nullptr; }
  void WriteTemplate(FILE*) override {}

  virtual void Layout() {}
};
