#include "viewer/WorldsRoster.h"

#include "viewer/VelurnMessages.h"
#include "viewer/WorldItem.h"
#include "platform/app/Message.h"
#include "qev/QEVtextBufferedOutput.h"

#include <cstdio>

namespace {

bool same_file(const BListItem* listed, const BListItem* item)
{
  return static_cast<const WorldItem*>(listed)->GetRef()
         == static_cast<const WorldItem*>(item)->GetRef();
}

}  // namespace

WorldsRoster::WorldsRoster(BListView* list, const char* name, uint32 bars)
    : ListOfItems(list, name, bars)
{
  SetSelectionMessage(new BMessage(SELECT_WORLD));
}

WorldsRoster::~WorldsRoster()
{
  for (int32 i = CountItems() - 1; i >= 0; i--)
    std::printf("- %s\n", QEVprintable(WorldAt(i)->Text()).c_str());
  DeleteItems();
}

bool WorldsRoster::HasWorld(const entry_ref& ref) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    if (WorldAt(i)->GetRef() == ref)
      return true;
  }
  return false;
}

bool WorldsRoster::AddWorld(WorldItem* item)
{
  return AddItem(same_file, item);
}

WorldItem* WorldsRoster::RemoveWorld(int32 index)
{
  return static_cast<WorldItem*>(RemoveItem(index));
}

WorldItem* WorldsRoster::WorldAt(int32 index) const
{
  return static_cast<WorldItem*>(ItemAt(index));
}
