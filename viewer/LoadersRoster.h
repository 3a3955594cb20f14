#pragma once

#include "platform/app/Messenger.h"
#include "viewer/ButtonPictures.h"
#include "viewer/lists/ListObserver.h"
#include "viewer/lists/ListOfViews.h"

#include <atomic>

class LoadJobs;
class LoaderItem;

// The load window's list: one row per load, in the loads' order. Loads are
// added and taken out on the application thread, which the rows follow with
// the window locked; what a load shows changes on its own thread, which only
// tells the window to show it, so that it never waits for the window.
class LoadersRoster : public ListOfViews, public ListObserver {
public:
  LoadersRoster(BView* container, const char* name, uint32 bars);
  virtual ~LoadersRoster();

  // Shows those loads from now on; before they change.
  void Show(LoadJobs* jobs);
  // The faces each added row's buttons get; kept by the caller.
  void SetButtonPictures(const ButtonPictures::Set* pictures);

  void AttachedToWindow() override;
  void MessageReceived(BMessage* message) override;

  // Shows the window for the first row, hides it after the last.
  void ItemAdded(int32 index) override;
  void ItemRemoved(int32 index) override;
  void ItemChanged(int32 index) override;

  // The listed row at that address, or null; the address may be stale, it
  // is only compared. With the window locked.
  LoaderItem* FindLoader(const void* address) const;

private:
  enum : uint32 { kRefresh = 0x27726673 };  // 'rfs

  LoadJobs* fJobs = nullptr;
  const ButtonPictures::Set* fButtonPictures = nullptr;
  BMessenger fSelf;
  // A refresh is on its way: later changes are shown by it.
  std::atomic<bool> fRefreshing{false};
};
