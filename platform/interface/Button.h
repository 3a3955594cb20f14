#pragma once

#include "platform/interface/Control.h"

// A push button: a click released on it sends its message.
class BButton : public BControl {
public:
  BButton(BRect frame, const char* name, const char* label, BMessage* message,
          uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
          uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  virtual ~BButton();

  void Draw(BRect updateRect) override;
  void GetPreferredSize(float* width, float* height) override;
};
