#pragma once

#include <map>
#include <mutex>
#include <utility>

// The kernel objects of one kind by their ids, safe to use from any thread.
// Ids count up from 1 and are not handed out again, so a stale id finds
// nothing rather than a newer object.
template <typename Id, typename T>
class IdTable {
public:
  Id Add(T item)
  {
    std::lock_guard<std::mutex> guard(fLock);
    Id id = fNext++;
    fItems[id] = std::move(item);
    return id;
  }

  // The item of that id, or T() when there is none.
  T Find(Id id) const
  {
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fItems.find(id);
    return found == fItems.end() ? T() : found->second;
  }

  // Takes the item out of the table; false when there is none.
  bool Take(Id id, T* item)
  {
    std::lock_guard<std::mutex> guard(fLock);
    auto found = fItems.find(id);
    if (found == fItems.end())
      return false;
    *item = std::move(found->second);
    fItems.erase(found);
    return true;
  }

private:
  mutable std::mutex fLock;
  std::map<Id, T> fItems;
  Id fNext = 1;
};
