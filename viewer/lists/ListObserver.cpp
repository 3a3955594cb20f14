/*
 * Passes each change of a model to its observers, one after another on the calling thread. A
 * notification copies the observer list under fLock and makes its calls with the lock released.
 * The pointers are not owned, and a copy already taken still holds an observer that is being
 * removed, so an observer must outlive the notifications in progress.
 */
#include "viewer/lists/ListObserver.h"

#include <algorithm>

ListObserver::~ListObserver() = default;

// Optional, unlike ItemAdded and ItemRemoved: WorldsRoster leaves it as it is here.
void ListObserver::ItemChanged(int32) {}

void ListObserver::ItemSelected(int32) {}

void ListObservers::Add(ListObserver* observer)
{
  std::lock_guard<std::mutex> guard(fLock);
  fObservers.push_back(observer);
}

void ListObservers::Remove(ListObserver* observer)
{
  std::lock_guard<std::mutex> guard(fLock);
  // An observer added twice loses both entries; an unknown one changes nothing.
  fObservers.erase(std::remove(fObservers.begin(), fObservers.end(), observer), fObservers.end());
}

// A copy: an observer takes locks of its own (its window's), which must not
// nest inside this one.
std::vector<ListObserver*> ListObservers::Current() const
{
  std::lock_guard<std::mutex> guard(fLock);
  return fObservers;
}

void ListObservers::Added(int32 index) const
{
  for (ListObserver* observer : Current())
    observer->ItemAdded(index);
}

void ListObservers::Removed(int32 index) const
{
  for (ListObserver* observer : Current())
    observer->ItemRemoved(index);
}

void ListObservers::Changed(int32 index) const
{
  for (ListObserver* observer : Current())
    observer->ItemChanged(index);
}

void ListObservers::Selected(int32 index) const
{
  for (ListObserver* observer : Current())
    observer->ItemSelected(index);
}
