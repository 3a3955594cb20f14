#pragma once

#include "viewer/World.h"
#include "viewer/lists/ListObserver.h"

#include <memory>
#include <vector>

// The open worlds in the order the worlds list shows them, one per file,
// and the one chosen: shown in the 3-D view and the target of merges.
// Changed and read on the application thread only.
class Worlds {
public:
  ListObservers& Observers() { return fObservers; }

  int32 Count() const { return int32(fWorlds.size()); }
  World* At(int32 index) const;
  bool Has(const entry_ref& ref) const;
  // The index of that world, or -1.
  int32 IndexOf(const World* world) const;
  // In the order of World::Order; refused (and deleted, with its scene)
  // for a second world of a file.
  World* Add(std::unique_ptr<World> world);
  // The caller owns the removed world. The choice stays with the world it
  // was on, or becomes none with it.
  std::unique_ptr<World> Remove(int32 index);

  // Chooses the world at that index; nothing changes when there is none.
  void Select(int32 index);
  int32 Selected() const { return fSelected; }
  World* SelectedWorld() const { return At(fSelected); }

private:
  std::vector<std::unique_ptr<World>> fWorlds;
  int32 fSelected = -1;
  ListObservers fObservers;
};
