/*
 * Shows a button as one of up to four pictures, chosen by CurrentPicture from the value, the press
 * and the enabled state. Draw paints that picture, and Clicked updates a two-state button before
 * sending its message.
 */
#include "platform/interface/PictureButton.h"

#include "platform/interface/ControlLook.h"
#include "platform/interface/Picture.h"

namespace {

std::unique_ptr<BPicture> copy_of(const BPicture* picture)
{
  // The button keeps its own copy, so the caller still owns the picture passed in. NULL empties
  // the slot.
  return picture != nullptr ? std::make_unique<BPicture>(*picture) : nullptr;
}

}  // namespace

BPictureButton::BPictureButton(BRect frame, const char* name, BPicture* off, BPicture* on,
                               BMessage* message, uint32 behavior, uint32 resizingMode,
                               uint32 flags)
    : BControl(frame, name, nullptr, message, resizingMode, flags),
      fEnabledOff(copy_of(off)),
      fEnabledOn(copy_of(on)),
      fBehavior(behavior)
{
}

BPictureButton::~BPictureButton() = default;

void BPictureButton::SetEnabledOn(BPicture* on)
{
  fEnabledOn = copy_of(on);
  Invalidate();
}

void BPictureButton::SetEnabledOff(BPicture* off)
{
  fEnabledOff = copy_of(off);
  Invalidate();
}

void BPictureButton::SetDisabledOn(BPicture* on)
{
  fDisabledOn = copy_of(on);
  Invalidate();
}

void BPictureButton::SetDisabledOff(BPicture* off)
{
  fDisabledOff = copy_of(off);
  Invalidate();
}

void BPictureButton::SetBehavior(uint32 behavior)
{
  fBehavior = behavior;
  Invalidate();
}

const BPicture* BPictureButton::CurrentPicture() const
{
  // Pressing shows the state a release would give.
  bool on = fBehavior == B_TWO_STATE_BUTTON && Value() != B_CONTROL_OFF;
  // A one-state button always counts as off until pressed, so a press shows its on picture; a
  // two-state button that is on shows off.
  if (IsPressed())
    on = !on;
  if (IsEnabled())
    return on ? fEnabledOn.get() : fEnabledOff.get();
  const BPicture* disabled = on ? fDisabledOn.get() : fDisabledOff.get();
  // Without a disabled picture for this state, the enabled one of the same state stands in.
  if (disabled != nullptr)
    return disabled;
  return on ? fEnabledOn.get() : fEnabledOff.get();
}

void BPictureButton::Draw(BRect)
{
  DrawPicture(CurrentPicture(), Bounds().LeftTop());
  if (platform::shows_focus(this) && IsEnabled())
    platform::draw_focus_frame(this, Bounds());
}

void BPictureButton::Clicked()
{
  // The value changes before Invoke, so code that reads it while handling the invocation sees the
  // new state.
  if (fBehavior == B_TWO_STATE_BUTTON)
    SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  Invoke();
}
