/*
 * Draws a row of titles in a window and runs the submenu of the one clicked. A press finds the
 * item under the pointer and hands its index to Open, which blocks in the submenu's Track until
 * that returns and then invokes any choice. While a submenu is up, fOpen holds its title's index,
 * which Draw reads to darken that title.
 */
#include "platform/interface/MenuBar.h"

#include "platform/interface/ControlLook.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout)
    : BMenu(name, layout)
{
  MoveTo(frame.LeftTop());
  ResizeTo(frame.Width(), frame.Height());
  SetResizingMode(resizingMode);
}

BMenuBar::~BMenuBar() = default;

// Items of the submenus without a target of their own go to the window.
void BMenuBar::Target(BMenu* menu)
{
  // Walks the whole tree of submenus, because an item asks its own menu for the default target and
  // not the bar above it.
  menu->SetDefaultTarget(BMessenger(Window()));
  for (int32 i = 0; i < menu->CountItems(); i++) {
    if (BMenu* sub = menu->ItemAt(i)->Submenu())
      Target(sub);
  }
}

void BMenuBar::AttachedToWindow()
{
  BMenu::AttachedToWindow();
  Target(this);
  Window()->SetKeyMenuBar(this);
}

void BMenuBar::DetachedFromWindow()
{
  // Another bar may have become the key menu bar since this one was attached; that one must stay
  // registered.
  if (Window()->KeyMenuBar() == this)
    Window()->SetKeyMenuBar(nullptr);
}

void BMenuBar::Draw(BRect)
{
  // The item frames used below come from the layout cache, which must be up to date first.
  LayoutItems();
  rgb_color base = ViewColor();
  BRect bounds = Bounds();
  SetHighColor(base);
  FillRect(bounds);
  SetHighColor(tint_color(base, B_DARKEN_2_TINT));
  StrokeLine(bounds.LeftBottom(), bounds.RightBottom());
  for (int32 i = 0; i < CountItems(); i++) {
    BMenuItem* item = ItemAt(i);
    bool enabled = IsEnabled() && item->IsEnabled();
    rgb_color background = base;
    if (i == fOpen) {
      background = tint_color(base, B_DARKEN_2_TINT);
      SetHighColor(background);
      FillRect(item->Frame());
    }
    SetLowColor(background);
    SetHighColor(platform::label_color(enabled, background));
    DrawString(item->Label(),
               BPoint(item->Frame().left + 8, platform::centred_baseline(this, item->Frame())));
  }
}

BMenuItem* BMenuBar::Open(int32 index)
{
  BMenuItem* title = ItemAt(index);
  // A title without a submenu is not invoked by a click: Open just returns NULL for it.
  if (title == nullptr || title->Submenu() == nullptr || !title->IsEnabled() || Window() == nullptr)
    return nullptr;
  Window()->MenusBeginning();
  // Targets are set again at each opening, after MenusBeginning, so submenus added since the bar
  // was attached, or during that call, get the window too.
  Target(this);
  fOpen = index;
  Invalidate(title->Frame());
  // The window's thread waits in the menu: show the open title first.
  Window()->UpdateIfNeeded();
  BPoint below = ConvertToScreen(title->Frame().LeftBottom() + BPoint(0, 1));
  BMenuItem* chosen = title->Submenu()->Track(below);
  // Reset before the item is invoked, so OpenIndex() already reports -1 while the message is being
  // sent.
  fOpen = -1;
  Invalidate(title->Frame());
  if (chosen != nullptr)
    chosen->Invoke();
  return chosen;
}

void BMenuBar::MouseDown(BPoint where)
{
  BMenuItem* item = ItemAt(where);
  if (item != nullptr)
    Open(IndexOf(item));
}

// MouseDown does all the work through Open. These empty overrides keep BMenu's own move and
// release handling from running on the bar.
void BMenuBar::MouseMoved(BPoint, uint32, const BMessage*) {}

void BMenuBar::MouseUp(BPoint) {}
