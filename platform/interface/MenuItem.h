#pragma once

#include "platform/graphics/Rect.h"
#include "platform/interface/Invoker.h"

#include <string>

class BMenu;

// An entry of a BMenu. Without a target of its own, an invoked item sends
// its message to its menu's window owner (the menu field's window, or the
// window whose thread opened the pop-up menu).
class BMenuItem : public BInvoker {
public:
  BMenuItem(const char* label, BMessage* message);
  // With a keyboard shortcut: the key (matched without case) and the
  // modifier keys that must be held with it, shown beside the label.
  BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers);
  // An item that opens a menu of its own (in a menu bar); owns it.
  explicit BMenuItem(BMenu* submenu);
  virtual ~BMenuItem();

  virtual void SetLabel(const char* label);
  const char* Label() const { return fLabel.c_str(); }
  virtual void SetEnabled(bool enabled);
  bool IsEnabled() const { return fEnabled; }
  // In a radio-mode menu, marking an item unmarks the others.
  virtual void SetMarked(bool marked);
  bool IsMarked() const { return fMarked; }

  char Shortcut(uint32* modifiers = nullptr) const;
  virtual void SetShortcut(char shortcut, uint32 modifiers);
  // The shortcut as shown ("Ctrl+O"), "" without one.
  std::string ShortcutText() const;
  BMenu* Submenu() const { return fSubmenu; }

  BMenu* Menu() const { return fMenu; }
  // In the menu's coordinates; invalid while the item is in no menu.
  BRect Frame() const { return fFrame; }

  // Adds "when" (int64), "source" (pointer) and "index" (int32, the row).
  status_t Invoke(BMessage* message = nullptr) override;

protected:
  virtual void GetContentSize(float* width, float* height);
  // Draws into Menu() inside Frame(); the menu has set the colours.
  virtual void DrawContent();
  bool IsSelected() const { return fSelected; }

private:
  friend class BMenu;
  friend class BMenuBar;

  std::string fLabel;
  BMenu* fMenu = nullptr;
  BMenu* fSubmenu = nullptr;
  char fShortcut = 0;
  uint32 fShortcutModifiers = 0;
  BRect fFrame;
  bool fEnabled = true;
  bool fMarked = false;
  bool fSelected = false;
};

// A line between groups of items; it cannot be chosen.
class BSeparatorItem : public BMenuItem {
public:
  BSeparatorItem();
  virtual ~BSeparatorItem();

  void SetEnabled(bool enabled) override;

protected:
  void GetContentSize(float* width, float* height) override;
  void DrawContent() override;
};
