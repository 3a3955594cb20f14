#pragma once

#include "lib/sorvane/SorvaneBlock.h"

#include <algorithm>
#include <cstdlib>
#include <type_traits>

// A growable array of plain values, copied in. Indices are not checked:
// callers stay below CountItems().
template <class T>
class SorvaneArray {
  static_assert(std::is_trivially_copyable_v<T>, "values are moved with realloc");

public:
  SorvaneArray() : fSerial(SorvaneBlock::NextSerial()) {}
  SorvaneArray(long initial, long step) : SorvaneArray() { SetAlloc(initial, step); }
  ~SorvaneArray() { std::free(fItems); }

  SorvaneArray(const SorvaneArray&) = delete;
  SorvaneArray& operator=(const SorvaneArray&) = delete;

  // Drops the values held and makes room for `initial` values, growing by
  // `step` when full.
  void SetAlloc(long initial, long step)
  {
    DelAlloc();
    fItems = static_cast<T*>(SorvaneBlock::Allocate(initial, sizeof(T)));
    fCapacity = fAllocated = SorvaneBlock::Slots(initial);
    fGrowStep = SorvaneBlock::Slots(step);
  }

  void DelAlloc()
  {
    std::free(fItems);
    fItems = nullptr;
    fCount = fGrowStep = fCapacity = fAllocated = 0;
    Touch();
  }

  bool IsAllocated() const { return fItems != nullptr; }

  // Drops the values held and holds n copies of v, with room for exactly n.
  void Assign(long n, const T& v)
  {
    SetAlloc(n, 0);
    std::fill_n(fItems, fCapacity, v);
    fCount = fCapacity;
  }

  // The same with values of all bits zero, as memory the system gives
  // zeroed: a large list is not walked to fill it.
  void AssignZeros(long n)
  {
    DelAlloc();
    fItems = static_cast<T*>(SorvaneBlock::Zeroed(n, sizeof(T)));
    fCapacity = fAllocated = fCount = SorvaneBlock::Slots(n);
  }

  void GrowForItems(long n)
  {
    if (n > 0)
      Grow(long(fCapacity) + n);
  }

  void AddItem(const T& value)
  {
    if (fCount >= fCapacity) {
      // The value may live in this array: copy it before the block moves.
      T copy = value;
      Grow(SorvaneBlock::NextCapacity(fCapacity, fGrowStep));
      fItems[fCount++] = copy;
      return;
    }
    fItems[fCount++] = value;
  }

  T& operator[](long i) { return fItems[i]; }
  const T& operator[](long i) const { return fItems[i]; }
  // The values as one run, for drawing; null without storage.
  T* Items() { return fItems; }
  const T* Items() const { return fItems; }

  int32 CountItems() const { return fCount; }
  int32 Capacity() const { return fCapacity; }
  int32 GrowStep() const { return fGrowStep; }

  // The index of the first value equal to v, or -1.
  int32 Search(const T& v) const
  {
    for (int32 i = 0; i < fCount; i++)
      if (fItems[i] == v)
        return i;
    return -1;
  }

  // Changes whenever values may have been replaced: SetAlloc, DelAlloc, and
  // Touch, which code that edits values in place calls.
  uint64 Serial() const { return fSerial; }
  void Touch() { fSerial = SorvaneBlock::NextSerial(); }

private:
  void Grow(long n)
  {
    int32 capacity = std::max(SorvaneBlock::Slots(n), fCount);
    fItems = static_cast<T*>(SorvaneBlock::Provide(fItems, fAllocated, capacity, sizeof(T)));
    fCapacity = capacity;
  }

  T* fItems = nullptr;
  int32 fCount = 0;
  int32 fGrowStep = 0;
  int32 fCapacity = 0;
  int32 fAllocated = 0;
  uint64 fSerial;
};
