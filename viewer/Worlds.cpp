/*
 * Keeps the worlds sorted and the selected index on the same world as others come and go. Each
 * change reaches the vector and fSelected first and the observers last, so an observer that calls
 * At or Selected gets the new state.
 */
#include "viewer/Worlds.h"

#include <algorithm>

World* Worlds::At(int32 index) const
{
  return index >= 0 && index < Count() ? fWorlds[size_t(index)].get() : nullptr;
}

bool Worlds::Has(const entry_ref& ref) const
{
  for (const auto& world : fWorlds) {
    if (world->GetRef() == ref)
      return true;
  }
  return false;
}

int32 Worlds::IndexOf(const World* world) const
{
  for (int32 i = 0; i < Count(); i++) {
    if (fWorlds[size_t(i)].get() == world)
      return i;
  }
  return -1;
}

World* Worlds::Add(std::unique_ptr<World> world)
{
  if (world == nullptr || Has(world->GetRef()))
    return nullptr;
  // After every world of an earlier or the same order.
  auto at = std::upper_bound(fWorlds.begin(), fWorlds.end(), world->Order(),
                             [](int64 order, const auto& w) { return order < w->Order(); });
  // Taken before the insert, which invalidates the iterator. With orders 0, 1, 1, 3 a new world of
  // order 1 goes in at index 3: a choice at 3 moves to 4, one at 2 stays.
  int32 index = int32(at - fWorlds.begin());
  World* added = fWorlds.insert(at, std::move(world))->get();
  if (fSelected >= index)
    fSelected++;
  fObservers.Added(index);
  return added;
}

std::unique_ptr<World> Worlds::Remove(int32 index)
{
  if (At(index) == nullptr)
    return nullptr;
  std::unique_ptr<World> world = std::move(fWorlds[size_t(index)]);
  fWorlds.erase(fWorlds.begin() + index);
  if (index == fSelected)
    fSelected = -1;
  else if (index < fSelected)
    fSelected--;
  // The local pointer still holds the world here, so a row that points to it can go before the
  // world does.
  fObservers.Removed(index);
  return world;
}

void Worlds::Select(int32 index)
{
  if (At(index) == nullptr)
    return;
  fSelected = index;
  fObservers.Selected(index);
}
