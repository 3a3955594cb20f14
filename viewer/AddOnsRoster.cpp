#include "viewer/AddOnsRoster.h"

#include "viewer/VelurnAddOn.h"
#include "platform/app/Application.h"
#include "platform/app/NodeMonitor.h"
#include "platform/interface/Window.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Path.h"
#include "platform/support/Autolock.h"
#include "qev/QEVtextBufferedOutput.h"

#include <cstdio>
#include <memory>

namespace {

bool same_file(const BListItem* listed, const BListItem* item)
{
  return static_cast<const AddOnInfo*>(listed)->GetRef()
         == static_cast<const AddOnInfo*>(item)->GetRef();
}

}  // namespace

AddOnsRoster::AddOnsRoster(BListView* list, const char* name, uint32 bars)
    : ListOfItems(list, name, bars)
{
}

AddOnsRoster::~AddOnsRoster()
{
  Clear();
}

AddOnInfo* AddOnsRoster::MakeVelurnAddOn(const char* path, uint32 outlineLevel, bool expanded)
{
  return new VelurnAddOn(path, outlineLevel, expanded);
}

bool AddOnsRoster::ScanDirectory(const char* path, ItemFactory factory, const EntryFilter& accept)
{
  BDirectory directory(path);
  if (directory.InitCheck() != B_OK)
    return true;
  BEntry entry;
  while (directory.GetNextEntry(&entry, false) == B_OK) {
    BPath full(&entry);
    if (accept && full.InitCheck() == B_OK && !accept(full.Leaf(), full.Path()))
      continue;
    if (AddEntry(entry, factory))
      std::printf("+ %s\n", QEVprintable(full.Path()).c_str());
  }
  node_ref node;
  if (directory.GetNodeRef(&node) != B_OK)
    return false;
  return watch_node(&node, B_WATCH_DIRECTORY, be_app_messenger) == B_OK;
}

bool AddOnsRoster::AddAddOn(const entry_ref& ref, ItemFactory factory)
{
  BEntry entry(&ref, true);
  if (entry.InitCheck() != B_OK)
    return false;
  return AddEntry(entry, factory);
}

bool AddOnsRoster::AddEntry(const BEntry& entry, ItemFactory factory)
{
  BPath path(&entry);
  if (path.InitCheck() != B_OK)
    return false;
  return AddPath(path.Path(), factory);
}

bool AddOnsRoster::AddPath(const char* path, ItemFactory factory)
{
  BEntry entry(path, true);
  if (entry.InitCheck() != B_OK || !entry.IsFile())
    return false;
  BAutolock lock(Window());
  if (!lock.IsLocked())
    return false;
  std::unique_ptr<AddOnInfo> item(factory(path, 0, true));
  if (!item->Load(path) || HasItem(same_file, item.get()) || !AddItem(same_file, item.get())) {
    item->Unload();
    return false;
  }
  item.release();  // the list owns it now
  return true;
}

AddOnInfo* AddOnsRoster::RemoveByNode(const node_ref& node)
{
  BAutolock lock(Window());
  if (!lock.IsLocked())
    return nullptr;
  for (int32 i = 0; i < CountItems(); i++) {
    if (static_cast<AddOnInfo*>(ItemAt(i))->GetNodeRef() == node)
      return static_cast<AddOnInfo*>(RemoveItem(i));
  }
  return nullptr;
}

bool AddOnsRoster::DeleteByRef(const entry_ref& ref)
{
  BAutolock lock(Window());
  if (!lock.IsLocked())
    return false;
  for (int32 i = 0; i < CountItems(); i++) {
    if (static_cast<AddOnInfo*>(ItemAt(i))->GetRef() == ref) {
      delete RemoveItem(i);
      return true;
    }
  }
  return false;
}

VelurnAddOn* AddOnsRoster::FindHandler(HandlerMatch match, const entry_ref& ref) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    auto* addOn = dynamic_cast<VelurnAddOn*>(ItemAt(i));
    if (addOn != nullptr && match(addOn, ref))
      return addOn;
  }
  return nullptr;
}

AddOnInfo* AddOnsRoster::FindByRef(const entry_ref& ref) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    auto* item = static_cast<AddOnInfo*>(ItemAt(i));
    if (item->GetRef() == ref)
      return item;
  }
  return nullptr;
}

void AddOnsRoster::Clear()
{
  while (CountItems() > 0) {
    auto* item = static_cast<AddOnInfo*>(RemoveItem(CountItems() - 1));
    std::printf("- %s\n", QEVprintable(item->GetRef().name).c_str());
    item->Unload();
    delete item;
  }
  stop_watching(be_app_messenger);
}
