// An object's position in its page's stacking order, read and written like
// an int. A page may leave the positions of the objects that a move to the
// top or the bottom passes to be settled later: the values it stores are
// then only keys that order its stack. Whoever reads or writes a position
// settles them first, so every reader sees the positions as they are; the
// page's own bookkeeping works on the keys. So does an object that dies
// while its page holds keys: the others still have their places then.
#pragma once

class DrawObject;

class StackPosition {
 public:
  StackPosition() = default;
  StackPosition(int value) : value_(value) {}  // NOLINT: an int position
  StackPosition(const StackPosition& other) : value_(other) {}
  StackPosition& operator=(const StackPosition& other) { return *this = static_cast<int>(other); }
  StackPosition& operator=(int value) {
    SettleAll();
    value_ = value;
    return *this;
  }
  operator int() const {  // NOLINT: reads as the int it is
    SettleAll();
    return value_;
  }

  // What is stored, settled or not: for the page that keeps the keys.
  int Key() const { return value_; }
  void SetKey(int key) { value_ = key; }

  // Set while some page holds keys in place of positions; clears itself.
  // Told of an object about to die, or of none for a read or a write.
  static inline void (*unsettled)(const DrawObject* dying) = nullptr;
  static void Dying(const DrawObject* object) {
    if (unsettled) unsettled(object);
  }

 private:
  static void SettleAll() {
    if (unsettled) unsettled(nullptr);
  }
  int value_ = 0;
};
