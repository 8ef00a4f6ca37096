// The overlay pages of one page, with the current one marked.
#pragma once
#include "document/TavoList.h"
#include "document/TavoOverlay.h"

struct TagNode;

class TavoOverlayList : public TavoList {
 public:
  TavoOverlayList();
  // Destroys layer 0 of every overlay page (its nodes, not its objects).
  ~TavoOverlayList() override;

  int GetType() override { return TYPE_OVERLAY_LIST; }
  void Write(FILE* out) override;
  void WritePostScript(FILE* out) override;
  virtual void DrawSelector();
  void SetCurrent(int position) override;
  virtual void UnmarkAll();

  void ReadFrom(TagNode* element, const char* directory);
  TavoOverlay* Overlay(int position) const { return static_cast<TavoOverlay*>(At(position)); }
  // The first layer node of the current overlay page, or null.
  ListNode* CurrentLayerNodes() const {
    TavoOverlay* overlay = Overlay(current);
    return overlay ? overlay->Head() : nullptr;
  }
};
