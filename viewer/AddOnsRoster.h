#pragma once

#include "viewer/lists/ListObserver.h"
#include "viewer/lists/ListOfItems.h"

class BListView;
class ReaderModules;

// The add-ons list of the main window: one row per listed reader, in the
// readers' order. The readers change on the application thread, which the
// rows follow with the window locked.
class AddOnsRoster : public ListOfItems, public ListObserver {
public:
  AddOnsRoster(BListView* list, const char* name, uint32 bars);
  virtual ~AddOnsRoster();

  // Shows those readers from now on; before they change.
  void Show(const ReaderModules* readers);

  void ItemAdded(int32 index) override;
  void ItemRemoved(int32 index) override;

private:
  const ReaderModules* fReaders = nullptr;
};
