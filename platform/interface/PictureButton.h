#pragma once

#include "platform/interface/Control.h"

#include <memory>

class BPicture;

enum { B_ONE_STATE_BUTTON = 0, B_TWO_STATE_BUTTON = 1 };

// A button drawn by pictures. A one-state button shows its "on" picture only
// while pressed and keeps the value 0; a two-state button flips its value on
// each click and shows "on" while the value is 1. Disabled buttons show the
// disabled pictures (the enabled ones when none was given). The pictures are
// copied; they are replayed at the button's top left corner.
class BPictureButton : public BControl {
public:
  BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on, BMessage* message,
                 uint32 behavior = B_ONE_STATE_BUTTON,
                 uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                 uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  virtual ~BPictureButton();

  void Draw(BRect updateRect) override;

  virtual void SetEnabledOn(BPicture* on);
  virtual void SetEnabledOff(BPicture* off);
  virtual void SetDisabledOn(BPicture* on);
  virtual void SetDisabledOff(BPicture* off);
  BPicture* EnabledOn() const { return fEnabledOn.get(); }
  BPicture* EnabledOff() const { return fEnabledOff.get(); }
  BPicture* DisabledOn() const { return fDisabledOn.get(); }
  BPicture* DisabledOff() const { return fDisabledOff.get(); }

  virtual void SetBehavior(uint32 behavior);
  uint32 Behavior() const { return fBehavior; }

  // The picture Draw shows in the present state, or NULL.
  const BPicture* CurrentPicture() const;

protected:
  void Clicked() override;

private:
  std::unique_ptr<BPicture> fEnabledOff;
  std::unique_ptr<BPicture> fEnabledOn;
  std::unique_ptr<BPicture> fDisabledOff;
  std::unique_ptr<BPicture> fDisabledOn;
  uint32 fBehavior;
};
