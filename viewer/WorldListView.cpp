/*
 * Tells the application which world was selected, and opens a popup on a row to ask it to delete
 * that world. The view removes nothing itself: the menu item only sends DELETE_WORLD with the
 * row's index.
 */
#include "viewer/WorldListView.h"

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "viewer/VelurnMessages.h"
#include "viewer/lists/LoiItem.h"

WorldListView::WorldListView(BRect frame, const char* name, list_view_type type,
                             uint32 resizingMode, uint32 flags)
    : LoiListView(frame, name, type, resizingMode, flags)
{
  SetSelectionMessage(new BMessage(SELECT_WORLD));
  SetTarget(be_app_messenger);
}

WorldListView::~WorldListView() = default;

void WorldListView::ItemMenu(BPoint screenWhere, int32 index)
{
  // Null both for an index with no row and for a row of another class; neither gets a menu.
  auto* item = dynamic_cast<LoiItem*>(ItemAt(index));
  if (item == nullptr)
    return;
  BPopUpMenu menu("world_popup", false, false, B_ITEMS_IN_COLUMN);
  auto* title = new BMenuItem(item->Text(), nullptr);
  title->SetEnabled(false);
  menu.AddItem(title);
  menu.AddSeparatorItem();
  BMessage* message = new BMessage(DELETE_WORLD);
  message->AddInt32(kWorldField, index);
  auto* remove = new BMenuItem("delete", message);
  remove->SetTarget(be_app_messenger);
  menu.AddItem(remove);
  // The last argument keeps Go synchronous: the menu is on the stack and must outlive its
  // tracking. The first true has the chosen item's message delivered.
  menu.Go(screenWhere, true, true, false);
}
