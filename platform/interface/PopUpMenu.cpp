/*
 * Opens a menu at a screen point without a field to hold it. Go sets the default target before
 * Track blocks, then invokes the choice if asked to.
 */
#include "platform/interface/PopUpMenu.h"

#include "platform/app/Looper.h"
#include "platform/interface/MenuItem.h"

BPopUpMenu::BPopUpMenu(const char* name, bool radioMode, bool labelFromMarked, menu_layout layout)
    : BMenu(name, layout)
{
  SetRadioMode(radioMode);
  SetLabelFromMarked(labelFromMarked);
}

BPopUpMenu::~BPopUpMenu() = default;

BMenuItem* BPopUpMenu::Go(BPoint screenWhere, bool deliversMessage, bool, bool async)
{
  if (async)
    return nullptr;
  // Items without a target report to the window that opened the menu.
  if (BLooper* opener = BLooper::LooperForThread(find_thread(nullptr)))
    SetDefaultTarget(BMessenger(opener));
  BMenuItem* item = Track(screenWhere);
  // The caller gets the item back even when its message is not sent.
  if (item != nullptr && deliversMessage)
    item->Invoke();
  return item;
}
