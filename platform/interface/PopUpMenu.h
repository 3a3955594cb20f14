#pragma once

#include "platform/interface/Menu.h"

// A menu opened at a point, usually on a click.
class BPopUpMenu : public BMenu {
public:
  BPopUpMenu(const char* name, bool radioMode = true, bool labelFromMarked = true,
             menu_layout layout = B_ITEMS_IN_COLUMN);
  virtual ~BPopUpMenu();

  // Opens the menu with its top left corner at a screen point and returns
  // the chosen item, or NULL when the menu was dismissed. The call is
  // synchronous: it returns once the menu has closed. With deliversMessage
  // the chosen item is invoked. The menu stays open after the button is
  // released whatever openAnyway says. Asynchronous menus are not provided:
  // with async the menu does not open and NULL is returned.
  BMenuItem* Go(BPoint screenWhere, bool deliversMessage = false, bool openAnyway = false,
                bool async = false);
};
