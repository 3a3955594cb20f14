/*
 * Turns mouse and key input into clicks and clicks into messages. A press starts tracking, moves
 * update whether the pointer is inside, and a release inside calls Clicked, which subclasses
 * override to change their value before Invoke. State changes only invalidate; the drawing is up
 * to the subclass.
 */
#include "platform/interface/Control.h"

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/Window.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, nullptr)
{
  // In a constructor this runs BControl's own SetLabel, never a subclass's override.
  SetLabel(label);
}

BControl::~BControl() = default;

void BControl::AttachedToWindow()
{
  // Controls sit on their parent's panel colour.
  rgb_color panel =
      Parent() != nullptr ? Parent()->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
  SetViewColor(panel);
  SetLowColor(panel);
  // A target set before attaching is kept.
  if (!HasTarget())
    SetTarget(Window());
}

void BControl::MouseDown(BPoint)
{
  if (!fEnabled)
    return;
  fTracking = true;
  fInside = true;
  // Keeps moves and the release coming when the pointer leaves the view during the press.
  SetMouseEventMask(B_POINTER_EVENTS);
  Invalidate();
}

void BControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (!fTracking)
    return;
  bool inside = Bounds().Contains(where);
  if (inside != fInside) {
    fInside = inside;
    Invalidate();
  }
}

void BControl::MouseUp(BPoint where)
{
  if (!fTracking)
    return;
  // Tracking ends before Clicked runs, so IsPressed is already false there.
  fTracking = false;
  fInside = false;
  Invalidate();
  if (fEnabled && Bounds().Contains(where))
    Clicked();
}

void BControl::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_RETURN)) {
    if (fEnabled)
      Clicked();
    // A disabled control still swallows these keys instead of passing them on.
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

void BControl::Clicked()
{
  Invoke();
}

void BControl::SetLabel(const char* label)
{
  // Kept apart from the text so that Label() can tell no label from an empty one.
  fHasLabel = label != nullptr;
  fLabel = label != nullptr ? label : "";
  Invalidate();
}

void BControl::SetValue(int32 value)
{
  if (value == fValue)
    return;
  fValue = value;
  Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
  if (enabled == fEnabled)
    return;
  fEnabled = enabled;
  // Drops a press in progress, so its release no longer clicks.
  fTracking = false;
  fInside = false;
  Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
  BMessage* source = message != nullptr ? message : Message();
  if (source == nullptr)
    return B_BAD_VALUE;
  // Adding to the stored message itself would pile up fields with each click.
  BMessage copy(*source);
  copy.AddInt64("when", system_time());
  copy.AddPointer("source", static_cast<BView*>(this));
  copy.AddInt32("be:value", fValue);
  return BInvoker::Invoke(&copy);
}

float BControl::LabelBaseline() const
{
  return platform::centred_baseline(this, Bounds());
}
