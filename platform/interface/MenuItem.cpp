/*
 * Holds a menu entry's label, shortcut, mark and optional submenu, and sends its message when
 * invoked. Setters report to the owning menu through ItemChanged or ItemMarked, which lets it
 * refresh its layout or its marks. Measuring and drawing borrow the menu's font and drawing calls,
 * so DrawContent needs the item to be in a menu, while the setters and Invoke also work outside
 * one.
 */
#include "platform/interface/MenuItem.h"

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/Menu.h"

#include "platform/graphics/InterfaceDefs.h"

#include <cctype>
#include <cmath>

BMenuItem::BMenuItem(const char* label, BMessage* message)
    : BInvoker(message, nullptr), fLabel(label != nullptr ? label : "")
{
}

BMenuItem::BMenuItem(const char* label, BMessage* message, char shortcut, uint32 modifiers)
    : BMenuItem(label, message)
{
  fShortcut = shortcut;
  fShortcutModifiers = modifiers;
}

// The label is copied from the submenu's name here; renaming the submenu later does not change it.
BMenuItem::BMenuItem(BMenu* submenu)
    : BInvoker(nullptr, nullptr),
      fLabel(submenu != nullptr ? submenu->Name() : ""),
      fSubmenu(submenu)
{
}

BMenuItem::~BMenuItem()
{
  // Takes the submenu along, so a pointer to it must not be used after its item is gone.
  delete fSubmenu;
}

char BMenuItem::Shortcut(uint32* modifiers) const
{
  if (modifiers != nullptr)
    *modifiers = fShortcutModifiers;
  return fShortcut;
}

void BMenuItem::SetShortcut(char shortcut, uint32 modifiers)
{
  fShortcut = shortcut;
  fShortcutModifiers = modifiers;
  // The shortcut's text counts towards the item's width, so the menu has to lay out again.
  if (fMenu != nullptr)
    fMenu->ItemChanged();
}

std::string BMenuItem::ShortcutText() const
{
  if (fShortcut == 0)
    return std::string();
  std::string text;
  if (fShortcutModifiers & B_CONTROL_KEY)
    text += "Ctrl+";
  if (fShortcutModifiers & B_COMMAND_KEY)
    text += "Alt+";
  if (fShortcutModifiers & B_SHIFT_KEY)
    text += "Shift+";
  // The cast matters because toupper is undefined for negative values, which a plain char can
  // hold. A shortcut 'o' with Control and Shift gives "Ctrl+Shift+O".
  text += char(std::toupper(static_cast<unsigned char>(fShortcut)));
  return text;
}

void BMenuItem::SetLabel(const char* label)
{
  fLabel = label != nullptr ? label : "";
  if (fMenu != nullptr)
    fMenu->ItemChanged();
}

void BMenuItem::SetEnabled(bool enabled)
{
  if (enabled == fEnabled)
    return;
  fEnabled = enabled;
  if (fMenu != nullptr)
    fMenu->ItemChanged();
}

void BMenuItem::SetMarked(bool marked)
{
  if (marked == fMarked)
    return;
  // Stored before the menu is told, so ItemMarked finds the new state in the item.
  fMarked = marked;
  if (fMenu != nullptr)
    fMenu->ItemMarked(this);
}

status_t BMenuItem::Invoke(BMessage* message)
{
  // A message passed in replaces the item's own for this call. With neither, as for a separator,
  // nothing is sent.
  BMessage* source = message != nullptr ? message : Message();
  if (source == nullptr)
    return B_BAD_VALUE;
  // The fields go into a copy; added to the item's own message, they would pile up with each
  // invocation.
  BMessage copy(*source);
  copy.AddInt64("when", system_time());
  copy.AddPointer("source", this);
  copy.AddInt32("index", fMenu != nullptr ? fMenu->IndexOf(this) : -1);
  // The item's own target wins. Without one, an item in a menu uses that menu's default target,
  // and an item in no menu leaves the outcome to BInvoker.
  if (HasTarget() || fMenu == nullptr)
    return BInvoker::Invoke(&copy);
  return fMenu->DefaultTarget().SendMessage(&copy);
}

void BMenuItem::GetContentSize(float* width, float* height)
{
  if (width != nullptr) {
    *width = fMenu != nullptr ? fMenu->StringWidth(fLabel.c_str()) : 0;
    // The 24 separates the label from what stands at the right: a label 60 wide and keys 40 wide
    // need 124. A shortcut takes precedence over the submenu mark, in the same order as in
    // DrawContent.
    if (fShortcut != 0 && fMenu != nullptr)
      *width += 24 + fMenu->StringWidth(ShortcutText().c_str());
    else if (fSubmenu != nullptr && fMenu != nullptr)
      *width += 24 + fMenu->StringWidth(">");
  }
  if (height != nullptr)
    *height = fMenu != nullptr ? platform::line_height(fMenu) : 0;
}

void BMenuItem::DrawContent()
{
  float baseline = platform::centred_baseline(fMenu, fFrame);
  fMenu->DrawString(fLabel.c_str(), BPoint(fMenu->ContentLeft(), baseline));
  if (fShortcut != 0) {
    std::string keys = ShortcutText();
    // Right aligned with a margin of 6: in a frame ending at 200, keys 40 wide start at 154.
    fMenu->DrawString(keys.c_str(),
                      BPoint(fFrame.right - 6 - fMenu->StringWidth(keys.c_str()), baseline));
  } else if (fSubmenu != nullptr) {
    fMenu->DrawString(">", BPoint(fFrame.right - 6 - fMenu->StringWidth(">"), baseline));
  }
}

BSeparatorItem::BSeparatorItem() : BMenuItem("", nullptr)
{
  // Calls the base version by name, because the override in this class ignores its argument and
  // would leave the separator enabled.
  BMenuItem::SetEnabled(false);
}

BSeparatorItem::~BSeparatorItem() = default;

void BSeparatorItem::SetEnabled(bool) {}

void BSeparatorItem::GetContentSize(float* width, float* height)
{
  if (width != nullptr)
    *width = 0;
  if (height != nullptr)
    *height = 2;
}

// An engraved line: dark over light.
void BSeparatorItem::DrawContent()
{
  BRect frame = Frame();
  // A frame from 10 to 12 gives y = 11, so the dark line runs at 11 and the light one at 12.
  float y = std::floor((frame.top + frame.bottom) / 2);
  rgb_color base = Menu()->ViewColor();
  Menu()->SetHighColor(tint_color(base, B_DARKEN_2_TINT));
  Menu()->StrokeLine(BPoint(frame.left + 2, y), BPoint(frame.right - 2, y));
  Menu()->SetHighColor(tint_color(base, B_LIGHTEN_2_TINT));
  Menu()->StrokeLine(BPoint(frame.left + 2, y + 1), BPoint(frame.right - 2, y + 1));
}
