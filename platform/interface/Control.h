#pragma once

#include "platform/interface/Invoker.h"
#include "platform/interface/View.h"

#include <string>

enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1 };

// A view with a label, a value and an enabled state that sends its message
// when the user operates it. Without a target the message goes to the
// control's window. A click is tracked from press to release: it counts only
// when the button is released inside the control.
class BControl : public BView, public BInvoker {
public:
  BControl(BRect frame, const char* name, const char* label, BMessage* message, uint32 resizingMode,
           uint32 flags);
  virtual ~BControl();

  void AttachedToWindow() override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  // Space and Return work the control as a click does.
  void KeyDown(const char* bytes, int32 numBytes) override;

  virtual void SetLabel(const char* label);
  const char* Label() const { return fHasLabel ? fLabel.c_str() : nullptr; }
  // Redraws on a change; sends nothing.
  virtual void SetValue(int32 value);
  int32 Value() const { return fValue; }
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }

  // Adds "when" (int64), "source" (pointer) and "be:value" (int32) to the copy.
  status_t Invoke(BMessage* message = nullptr) override;

protected:
  // A click released inside an enabled control; the default invokes.
  virtual void Clicked();
  // While the button is held and the pointer is inside: draw pressed.
  bool IsPressed() const { return fTracking && fInside; }
  void SetValueNoUpdate(int32 value) { fValue = value; }
  // The label's baseline when the label is centred vertically in the frame.
  float LabelBaseline() const;

private:
  std::string fLabel;
  bool fHasLabel = false;
  int32 fValue = B_CONTROL_OFF;
  bool fEnabled = true;
  bool fTracking = false;
  bool fInside = false;
};
