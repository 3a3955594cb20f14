#include "viewer/AddOnsRoster.h"

#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "viewer/ReaderModules.h"
#include "viewer/VelurnAddOn.h"

#include <memory>

namespace {

// The rows stand for the readers at their index: none is ever the same as
// another.
bool no_match(const BListItem*, const BListItem*)
{
  return false;
}

}  // namespace

AddOnsRoster::AddOnsRoster(BListView* list, const char* name, uint32 bars)
    : ListOfItems(list, name, bars)
{
}

AddOnsRoster::~AddOnsRoster() = default;

void AddOnsRoster::Show(const ReaderModules* readers)
{
  fReaders = readers;
}

// Readers are only ever added after the last.
void AddOnsRoster::ItemAdded(int32 index)
{
  const ReaderModule* module = fReaders != nullptr ? fReaders->At(index) : nullptr;
  BAutolock lock(Window());
  if (module == nullptr || !lock.IsLocked() || index != CountItems())
    return;
  auto row = std::make_unique<VelurnAddOn>(*module);
  if (AddItem(no_match, row.get()))
    row.release();  // the list owns it now
}

void AddOnsRoster::ItemRemoved(int32 index)
{
  BAutolock lock(Window());
  if (lock.IsLocked())
    delete RemoveItem(index);
}
