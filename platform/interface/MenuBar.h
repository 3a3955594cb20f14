#pragma once

#include "platform/interface/Menu.h"

// The row of menu titles at the top of a window. A click on a title opens
// its menu under it; the chosen item is sent to the window (unless it has a
// target of its own). Attached, it is the window's key menu bar: a key
// pressed with Control or Alt chooses the item of that shortcut.
class BMenuBar : public BMenu {
public:
  BMenuBar(BRect frame, const char* name, uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
           menu_layout layout = B_ITEMS_IN_ROW);
  virtual ~BMenuBar();

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;

  // Opens the menu of the title at that index, as a click would; returns the
  // item chosen (already sent), or NULL.
  BMenuItem* Open(int32 index);
  // The title whose menu is open, or -1.
  int32 OpenIndex() const { return fOpen; }

private:
  void Target(BMenu* menu);

  int32 fOpen = -1;
};
