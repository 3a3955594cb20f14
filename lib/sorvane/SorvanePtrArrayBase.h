#pragma once

#include "platform/support/SupportDefs.h"

// A growable array of untyped pointers. It never deletes what it points to;
// the typed SorvanePtrArray does. Indices are not checked: callers stay
// below CountItems().
class SorvanePtrArrayBase {
public:
  SorvanePtrArrayBase();
  SorvanePtrArrayBase(long initial, long step);
  virtual ~SorvanePtrArrayBase();

  SorvanePtrArrayBase(const SorvanePtrArrayBase&) = delete;
  SorvanePtrArrayBase& operator=(const SorvanePtrArrayBase&) = delete;

  // Drops the pointers held (without deleting them) and makes room for
  // `initial` items, growing by `step` when full.
  void SetAlloc(long initial, long step);
  void DelAlloc();
  bool IsAllocated() const { return fItems != nullptr; }
  // Room for n more items in one step.
  void GrowForItems(long n);

  int32 CountItems() const { return fCount; }
  int32 Capacity() const { return fCapacity; }
  int32 GrowStep() const { return fGrowStep; }

  void* operator[](long i) const { return fItems[i]; }
  void AddItem(void* item);
  void ClearItem(long i) { fItems[i] = nullptr; }
  // Gives the items away: the slots read null, the count stays.
  void ClearItems();
  // The index of the first item for which cmp returns 0, or -1.
  int32 Search(int (*cmp)(void* item, void* key), void* key) const;

protected:
  // Capacity becomes n (at least the count), keeping the items.
  void Grow(long n);

private:
  void** fItems;
  int32 fCount;
  int32 fGrowStep;
  int32 fCapacity;
  int32 fAllocated;
};
