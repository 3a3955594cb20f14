/*
 * Sorts clicks on rows by button: the primary one goes on to BListView, another opens the menu
 * that a derived class supplies. A click on no row is dropped before either.
 */
#include "viewer/lists/LoiListView.h"

#include "platform/app/Message.h"
#include "platform/interface/ListItem.h"
#include "platform/interface/Window.h"

LoiListView::LoiListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                         uint32 flags)
    : BListView(frame, name, type, resizingMode, flags)
{
}

LoiListView::~LoiListView() = default;

void LoiListView::MouseDown(BPoint where)
{
  int32 buttons = 0;
  if (BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr)
    current->FindInt32("buttons", &buttons);
  int32 index = IndexOf(where);
  if (index < 0)
    return;
  // Buttons stay 0 when there is no current message or it lacks the field, and that counts as a
  // primary click. Primary also wins when several buttons are down.
  if (buttons == 0 || (buttons & B_PRIMARY_MOUSE_BUTTON) != 0) {
    BListView::MouseDown(where);
    return;
  }
  BListItem* item = ItemAt(index);
  // A disabled row opens no menu.
  if (item != nullptr && item->IsEnabled())
    ItemMenu(ConvertToScreen(where), index);
}
