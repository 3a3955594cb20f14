#pragma once

#include "platform/support/SupportDefs.h"

#include <mutex>
#include <vector>

// What a list shows of a model: told of each change of the model, at the
// index it concerns, on the thread that made the change, with none of the
// model's locks held.
class ListObserver {
public:
  virtual ~ListObserver();

  virtual void ItemAdded(int32 index) = 0;
  virtual void ItemRemoved(int32 index) = 0;
  // What the item shows changed; may come from any thread.
  virtual void ItemChanged(int32 index);
  // The model chose that item (-1: none).
  virtual void ItemSelected(int32 index);
};

// The observers of one model: added before its first change and removed
// after its last, and guarded all the same, since items change on threads
// other than the one that adds and removes observers.
class ListObservers {
public:
  void Add(ListObserver* observer);
  void Remove(ListObserver* observer);

  void Added(int32 index) const;
  void Removed(int32 index) const;
  void Changed(int32 index) const;
  void Selected(int32 index) const;

private:
  std::vector<ListObserver*> Current() const;

  mutable std::mutex fLock;
  std::vector<ListObserver*> fObservers;
};
