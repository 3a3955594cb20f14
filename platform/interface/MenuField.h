#pragma once

#include "platform/interface/View.h"

#include <string>

class BMenu;

// A label followed by a button that shows the menu's marked item (its name
// when none is marked) and opens the menu under itself on a click. The
// choice marks the item (radio mode) and sends its message, by default to
// the field's window. The field owns the menu.
class BMenuField : public BView {
public:
  BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
             uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
             uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
  virtual ~BMenuField();

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  // Space, Return or the down arrow open the menu.
  void KeyDown(const char* bytes, int32 numBytes) override;
  void GetPreferredSize(float* width, float* height) override;

  BMenu* Menu() const { return fMenu; }
  virtual void SetLabel(const char* label);
  const char* Label() const { return fLabel.c_str(); }
  // Disabled when either the field or its menu is.
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const;
  virtual void SetAlignment(alignment label);
  alignment Alignment() const { return fAlignment; }
  // The x where the label ends and the button starts; half the width at first.
  virtual void SetDivider(float divider);
  float Divider() const { return fDivider; }

  // The button, in the field's coordinates, and the text it shows.
  BRect MenuFrame() const;
  const char* MenuLabel() const;

private:
  std::string fLabel;
  BMenu* fMenu;
  alignment fAlignment = B_ALIGN_LEFT;
  float fDivider;
  bool fEnabled = true;
};
