// What a document read reports while it reads its pages. The reader knows
// no window: the receiver installs its progress bar here at start-up, and
// with nothing installed a read shows nothing.
#pragma once

class ReadProgress {
 public:
  virtual void Show() = 0;
  // How far the read has come, in percent.
  virtual void SetValue(int percent) = 0;
  virtual void Hide() = 0;

 protected:
  ~ReadProgress() = default;
};

// Where document reads report; null: nowhere.
extern ReadProgress* TheReadProgress;
