/*
 * Mirrors the worlds in a list view, each row at the index of its world. Worlds reports a change
 * once it is made; the roster then locks its window and changes its own rows to match. A row
 * selected in the list is announced with SELECT_WORLD instead.
 */
#include "viewer/WorldsRoster.h"

#include "platform/app/Message.h"
#include "platform/interface/ListView.h"
#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "viewer/VelurnMessages.h"
#include "viewer/WorldItem.h"
#include "viewer/Worlds.h"

#include <memory>

namespace {

// The rows stand for the worlds at their index, one per file already.
bool no_match(const BListItem*, const BListItem*)
{
  return false;
}

}  // namespace

WorldsRoster::WorldsRoster(BListView* list, const char* name, uint32 bars)
    : ListOfItems(list, name, bars)
{
  SetSelectionMessage(new BMessage(SELECT_WORLD));
}

WorldsRoster::~WorldsRoster() = default;

void WorldsRoster::Show(Worlds* worlds)
{
  fWorlds = worlds;
}

WorldItem* WorldsRoster::WorldAt(int32 index) const
{
  // ItemAdded puts in WorldItems, so a static cast is enough; a null row stays null.
  return static_cast<WorldItem*>(ItemAt(index));
}

void WorldsRoster::ItemAdded(int32 index)
{
  World* world = fWorlds != nullptr ? fWorlds->At(index) : nullptr;
  BAutolock lock(Window());
  // An index equal to the count appends; a greater one has no place in the list.
  if (world == nullptr || !lock.IsLocked() || index > CountItems())
    return;
  // A row that AddItem refuses is still held here and is deleted on return.
  auto row = std::make_unique<WorldItem>(world);
  if (AddItem(no_match, row.get(), index))
    row.release();  // the list owns it now
}

void WorldsRoster::ItemRemoved(int32 index)
{
  BAutolock lock(Window());
  if (lock.IsLocked())
    delete RemoveItem(index);
}

void WorldsRoster::ItemSelected(int32 index)
{
  BAutolock lock(Window());
  if (!lock.IsLocked())
    return;
  // With no message set, Select announces nothing, so the application's own choice does not come
  // back to it as a new one. The list owns its message, hence a new one afterwards.
  SetSelectionMessage(nullptr);
  Select(index);
  SetSelectionMessage(new BMessage(SELECT_WORLD));
}
