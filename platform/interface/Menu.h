#pragma once

#include "platform/app/Messenger.h"
#include "platform/interface/View.h"

#include <vector>

class BMenuItem;
namespace platform {
class MenuWindow;
}

enum menu_layout { B_ITEMS_IN_ROW = 0, B_ITEMS_IN_COLUMN, B_ITEMS_IN_MATRIX };

// A list of BMenuItems shown in a window of its own while it is open (see
// BPopUpMenu::Go and BMenuField). Items are laid out in a column whatever
// the layout asked for, but in a row for B_ITEMS_IN_ROW (the menu bar).
// The menu owns its items.
class BMenu : public BView {
public:
  BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
  virtual ~BMenu();

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void GetPreferredSize(float* width, float* height) override;

  bool AddItem(BMenuItem* item);
  bool AddItem(BMenuItem* item, int32 index);
  // A submenu, opened from an item of its name.
  bool AddItem(BMenu* submenu);
  bool AddSeparatorItem();
  // The caller owns a removed item.
  bool RemoveItem(BMenuItem* item);
  BMenuItem* RemoveItem(int32 index);
  bool RemoveItems(int32 index, int32 count, bool deleteItems = false);
  BMenuItem* ItemAt(int32 index) const;
  int32 CountItems() const { return int32(fItems.size()); }
  int32 IndexOf(const BMenuItem* item) const;
  BMenuItem* FindItem(const char* label) const;
  BMenuItem* FindItem(uint32 command) const;
  BMenuItem* FindMarked() const;
  // The enabled item, here or in a submenu, whose shortcut is that key with
  // exactly those modifiers (of Shift, Control, Alt, Option), or NULL.
  BMenuItem* FindShortcut(char key, uint32 modifiers) const;

  // Radio mode: at most one item is marked, and choosing an item marks it.
  virtual void SetRadioMode(bool on);
  bool IsRadioMode() const { return fRadioMode; }
  // The menu field holding the menu shows the marked item's label.
  virtual void SetLabelFromMarked(bool on);
  bool IsLabelFromMarked() const { return fLabelFromMarked; }
  // A disabled menu does not open.
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }
  virtual status_t SetTargetForItems(BHandler* target);
  virtual status_t SetTargetForItems(BMessenger messenger);
  menu_layout Layout() const { return fLayout; }

  // The item under a point (menu coordinates), or NULL.
  BMenuItem* ItemAt(BPoint point) const;

protected:
  // Opens the menu with its top left corner at a screen point and waits,
  // without holding any lock of ours, until an item is chosen (returned) or
  // the menu is dismissed (NULL): by Escape, a click outside the items, the
  // close box or the loss of activation. Marks the chosen item in radio
  // mode; delivers nothing.
  BMenuItem* Track(BPoint screenWhere);
  // The destination of items without a target of their own.
  void SetDefaultTarget(BMessenger target) { fDefaultTarget = target; }
  // The view redrawn when the marked item changes (the menu field).
  void SetOwner(BView* owner) { fOwner = owner; }

private:
  friend class BMenuItem;
  friend class BMenuField;
  friend class BMenuBar;
  friend class platform::MenuWindow;

  void ItemMarked(BMenuItem* item);
  // Where labels start, right of the column of marks.
  float ContentLeft() const;
  void ItemChanged();
  void LayoutItems() const;
  void LayoutRow() const;
  void SetHighlight(BMenuItem* item);
  void MoveHighlight(int32 direction);
  void Finish(BMenuItem* item);
  BMessenger DefaultTarget() const { return fDefaultTarget; }

  std::vector<BMenuItem*> fItems;
  menu_layout fLayout;
  bool fRadioMode = false;
  bool fLabelFromMarked = false;
  bool fEnabled = true;
  // Layout cache, rebuilt when an item changes.
  mutable bool fLaidOut = false;
  BMenuItem* fHighlight = nullptr;
  BView* fOwner = nullptr;
  BMessenger fDefaultTarget;
  mutable float fWidth = 0;
  mutable float fHeight = 0;
};
