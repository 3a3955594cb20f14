#pragma once

#include "viewer/lists/ListOfItems.h"

class WorldItem;
struct entry_ref;

// The worlds list of the main window: one world per file, owned.
class WorldsRoster : public ListOfItems {
public:
  WorldsRoster(BListView* list, const char* name, uint32 bars);
  virtual ~WorldsRoster();

  bool HasWorld(const entry_ref& ref) const;
  // Refused for a second world of the same file.
  bool AddWorld(WorldItem* item);
  // The caller owns the removed world.
  WorldItem* RemoveWorld(int32 index);
  WorldItem* WorldAt(int32 index) const;
};
