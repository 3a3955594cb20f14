/*
 * Lists the files being loaded as rows and limits how many run at once: a row starts when added if
 * the list is within maxRunning, and removing one lets the row that moves into the last running
 * place begin. Files are compared by their link targets, so a link and its file count as the same.
 * The window shows itself with the first row and hides with the last. Nothing here takes the
 * window's lock, so callers must hold it.
 */
#include "app/LoadersRoster.h"

#include "app/LoaderItem.h"
#include "platform/interface/Window.h"
#include "platform/storage/Entry.h"

namespace {

entry_ref target_of(const entry_ref& ref)
{
  BEntry entry(&ref, true);
  entry_ref target;
  return entry.GetRef(&target) == B_OK ? target : ref;
}

bool same_file(BView* listed, const void* key)
{
  auto* item = dynamic_cast<LoaderItem*>(listed);
  return item != nullptr && target_of(item->GetRef()) == *static_cast<const entry_ref*>(key);
}

bool same_loader_file(BView* listed, const void* key)
{
  entry_ref ref = target_of(static_cast<const LoaderItem*>(key)->GetRef());
  return same_file(listed, &ref);
}

}  // namespace

LoadersRoster::LoadersRoster(BView* container, const char* name, uint32 bars, int32 n)
    : ListOfViews(container, name, bars)
{
  SetMaxRunning(n);
}

LoadersRoster::~LoadersRoster()
{
  // Threads are stopped while the rows still exist; the base class's destructor runs only after
  // this body.
  for (int32 i = 0; i < CountItems(); i++) {
    auto* item = dynamic_cast<LoaderItem*>(ItemAt(i));
    if (item != nullptr && item->HasThread())
      item->Stop(true);
  }
}

void LoadersRoster::SetMaxRunning(int32 n)
{
  maxRunning = n > 0 ? n : 1;
}

void LoadersRoster::SetButtonPictures(const ButtonPictures::Set* pictures)
{
  fButtonPictures = pictures;
}

bool LoadersRoster::HasLoader(const entry_ref& ref) const
{
  entry_ref target = target_of(ref);
  return HasItem(same_file, &target);
}

bool LoadersRoster::AddLoader(LoaderItem* item)
{
  if (fButtonPictures != nullptr)
    item->SetButtonPictures(*fButtonPictures);
  if (!AddItem(same_loader_file, item))
    return false;
  if (CountItems() <= maxRunning && item->Start())
    item->Resume();
  if (CountItems() == 1 && Window() != nullptr && Window()->IsHidden())
    Window()->Show();
  return true;
}

BView* LoadersRoster::RemoveLoaderAt(int32 index)
{
  BView* removed = RemoveItem(index);
  if (CountItems() >= maxRunning) {
    // With a limit of 2 and rows A, B, C, removing A leaves C at index 1, so C starts. Removing C
    // instead leaves B there, and the tests below keep a running B from being started twice.
    if (auto* next = dynamic_cast<LoaderItem*>(ItemAt(maxRunning - 1))) {
      if (!next->HasThread())
        next->Start();
      if (!next->IsRunning())
        next->Resume();
    }
  }
  if (CountItems() == 0 && Window() != nullptr && !Window()->IsHidden())
    Window()->Hide();
  return removed;
}

BView* LoadersRoster::RemoveLoader(LoaderItem* item)
{
  int32 index = IndexOf(item);
  return index >= 0 ? RemoveLoaderAt(index) : nullptr;
}

// The address is only compared, never followed, so it may belong to a loader already deleted.
LoaderItem* LoadersRoster::FindLoader(const void* address) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    auto* item = dynamic_cast<LoaderItem*>(ItemAt(i));
    if (item != nullptr && static_cast<const void*>(item) == address)
      return item;
  }
  return nullptr;
}

int32 LoadersRoster::CountBusy() const
{
  int32 busy = 0;
  for (int32 i = 0; i < CountItems(); i++) {
    auto* item = dynamic_cast<LoaderItem*>(ItemAt(i));
    if (item != nullptr && item->IsBusy())
      busy++;
  }
  return busy;
}

void LoadersRoster::ForgetMergeTarget(const pScene* scene)
{
  for (int32 i = 0; i < CountItems(); i++) {
    if (auto* item = dynamic_cast<LoaderItem*>(ItemAt(i)))
      item->ForgetMergeTarget(scene);
  }
}
