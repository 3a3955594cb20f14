#include "viewer/LoadersRoster.h"

#include "viewer/LoaderItem.h"
#include "platform/interface/Window.h"
#include "platform/storage/Entry.h"

namespace {

// The file behind a ref, links followed; an invalid node when there is none.
node_ref node_of(const entry_ref& ref)
{
  BEntry entry(&ref, true);
  node_ref node;
  if (entry.GetNodeRef(&node) != B_OK)
    return node_ref();
  return node;
}

bool valid(const node_ref& node)
{
  return node.node != ino_t(-1);
}

// Duplicates are found through the node set.
bool no_match(BView*, const void*)
{
  return false;
}

}  // namespace

LoadersRoster::LoadersRoster(BView* container, const char* name, uint32 bars, int32 n)
    : ListOfViews(container, name, bars)
{
  SetMaxRunning(n);
}

LoadersRoster::~LoadersRoster()
{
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
  node_ref node = node_of(ref);
  return valid(node) && fFiles.count(node) > 0;
}

bool LoadersRoster::AddLoader(LoaderItem* item)
{
  if (fButtonPictures != nullptr)
    item->SetButtonPictures(*fButtonPictures);
  node_ref node = node_of(item->GetRef());
  if ((valid(node) && fFiles.count(node) > 0) || !AddItem(no_match, item))
    return false;
  if (valid(node)) {
    fFiles.insert(node);
    fFileOf[item] = node;
  }
  if (CountItems() <= maxRunning && item->Start())
    item->Resume();
  if (CountItems() == 1 && Window() != nullptr && Window()->IsHidden())
    Window()->Show();
  return true;
}

BView* LoadersRoster::RemoveLoaderAt(int32 index)
{
  BView* removed = RemoveItem(index);
  if (auto found = fFileOf.find(removed); removed != nullptr && found != fFileOf.end()) {
    fFiles.erase(found->second);
    fFileOf.erase(found);
  }
  if (CountItems() >= maxRunning) {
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
