/*
 * Mirrors the list of loads as rows in a window. Additions and removals are applied at once under
 * the window's lock, while a change only posts kRefresh, on which the window's thread refreshes
 * the rows. Show has to come before the first load is added, as without a list ItemAdded makes no
 * row.
 */
#include "viewer/LoadersRoster.h"

#include "platform/app/Message.h"
#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "viewer/LoadJobs.h"
#include "viewer/LoaderItem.h"

#include <memory>

namespace {

// The rows stand for the loads at their index, one per file already.
bool no_match(BView*, const void*)
{
  return false;
}

}  // namespace

LoadersRoster::LoadersRoster(BView* container, const char* name, uint32 bars)
    : ListOfViews(container, name, bars)
{
}

LoadersRoster::~LoadersRoster() = default;

void LoadersRoster::Show(LoadJobs* jobs)
{
  fJobs = jobs;
}

void LoadersRoster::SetButtonPictures(const ButtonPictures::Set* pictures)
{
  fButtonPictures = pictures;
}

void LoadersRoster::AttachedToWindow()
{
  // The messenger can be made only now that the view has a looper to deliver to.
  fSelf = BMessenger(this);
  ListOfViews::AttachedToWindow();
}

void LoadersRoster::MessageReceived(BMessage* message)
{
  if (message->what != kRefresh) {
    ListOfViews::MessageReceived(message);
    return;
  }
  // Cleared before the rows read their loads, so a change arriving meanwhile posts a new message
  // and is not lost.
  fRefreshing = false;
  for (int32 i = 0; i < CountItems(); i++) {
    if (auto* row = dynamic_cast<LoaderItem*>(ItemAt(i)))
      row->Refresh();
  }
  ItemsResized();
}

// Loads are only ever added after the last.
void LoadersRoster::ItemAdded(int32 index)
{
  LoadJob* job = fJobs != nullptr ? fJobs->At(index) : nullptr;
  BAutolock lock(Window());
  if (job == nullptr || !lock.IsLocked() || index != CountItems())
    return;
  auto row = std::make_unique<LoaderItem>(job, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
  if (fButtonPictures != nullptr)
    row->SetButtonPictures(*fButtonPictures);
  // A refused row is still held by the unique_ptr and is deleted on return.
  if (!AddItem(no_match, row.get()))
    return;
  row.release();  // the container owns it now
  ItemsResized();
  if (CountItems() == 1 && Window()->IsHidden())
    Window()->Show();
}

void LoadersRoster::ItemRemoved(int32 index)
{
  BAutolock lock(Window());
  if (!lock.IsLocked())
    return;
  delete RemoveItem(index);
  if (CountItems() == 0 && !Window()->IsHidden())
    Window()->Hide();
}

// From any thread: a message, which the window handles when it can.
void LoadersRoster::ItemChanged(int32)
{
  // Only the change that turns the flag on sends; if sending fails, the flag is cleared so a later
  // change can try again.
  if (!fRefreshing.exchange(true) && fSelf.SendMessage(kRefresh) != B_OK)
    fRefreshing = false;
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
