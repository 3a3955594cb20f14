#pragma once

#include "platform/interface/Control.h"

// A box that a click checks or clears, followed by its label. Each click
// flips the value and sends the message with the new value.
class BCheckBox : public BControl {
public:
  BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  virtual ~BCheckBox();

  void Draw(BRect updateRect) override;
  void GetPreferredSize(float* width, float* height) override;

  // The box, in the view's coordinates.
  BRect BoxFrame() const;

protected:
  void Clicked() override;
};
