#pragma once

#include "viewer/lists/ListObserver.h"
#include "viewer/lists/ListOfItems.h"

class WorldItem;
class Worlds;

// The worlds list of the main window: one row per world, in the worlds'
// order, the chosen one selected. The worlds change on the application
// thread, which the rows follow with the window locked.
class WorldsRoster : public ListOfItems, public ListObserver {
public:
  WorldsRoster(BListView* list, const char* name, uint32 bars);
  virtual ~WorldsRoster();

  // Shows those worlds from now on; before they change.
  void Show(Worlds* worlds);
  WorldItem* WorldAt(int32 index) const;

  void ItemAdded(int32 index) override;
  void ItemRemoved(int32 index) override;
  // The list selects the row without telling the application, whose
  // choice it is.
  void ItemSelected(int32 index) override;

private:
  Worlds* fWorlds = nullptr;
};
