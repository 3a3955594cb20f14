#pragma once

#include "lib/sorvane/SorvanePtrArray.h"
#include "lib/sorvane/pFace.h"

#include <new>

// The face list of an object. It is walked like the other pointer lists
// (faces[i] is a pFace*), but it holds the faces themselves in one block:
// a million triangles are one allocation, and the list tears down in one
// free. A pointer to a face stays valid until the next AddItem that grows
// the list, SetAlloc, RemoveIf or DelAlloc.
template <>
class SorvanePtrArray<pFace*> {
public:
  SorvanePtrArray() = default;
  SorvanePtrArray(long initial, long step) { SetAlloc(initial, step); }
  ~SorvanePtrArray() { DelAlloc(); }

  SorvanePtrArray(const SorvanePtrArray&) = delete;
  SorvanePtrArray& operator=(const SorvanePtrArray&) = delete;

  // Drops the faces held (they belong to the list) and makes room for
  // `initial` faces, growing by `step` when full.
  void SetAlloc(long initial, long step);
  void DelAlloc();
  bool IsAllocated() const { return fItems != nullptr; }
  void GrowForItems(long n);

  int32 CountItems() const { return fCount; }
  int32 Capacity() const { return fCapacity; }
  int32 GrowStep() const { return fGrowStep; }

  pFace* operator[](long i) const { return fItems + i; }
  // Copies the face in; the face may be one of this list's.
  void AddItem(const pFace& face);
  void AddItem(pFace&& face)
  {
    // Inline for the common case: room left, the face from elsewhere.
    if (MovesUnder(face)) {
      AddItem(static_cast<const pFace&>(face));
      return;
    }
    new (Slot()) pFace(static_cast<pFace&&>(face));
    fCount++;
  }
  // Takes the face over: its content moves into the list and it is deleted.
  void AddItem(pFace* face);

  // Removes, keeping the order of the rest, every face for which
  // drop(face, index) is true (index counts from 0 in the list as it was);
  // returns how many went.
  template <class Drop>
  int32 RemoveIf(Drop drop)
  {
    int32 kept = 0;
    for (int32 i = 0; i < fCount; i++) {
      if (drop(static_cast<const pFace&>(fItems[i]), i)) {
        fItems[i].~pFace();
        continue;
      }
      if (kept != i)
        Relocate(i, kept);
      kept++;
    }
    int32 removed = fCount - kept;
    fCount = kept;
    return removed;
  }

private:
  bool MovesUnder(const pFace& face) const
  {
    return fCount >= fCapacity && &face >= fItems && &face < fItems + fCount;
  }
  pFace* Slot() { return fCount < fCapacity ? fItems + fCount : GrowSlot(); }
  pFace* GrowSlot();
  void Grow(long n);
  void Relocate(int32 from, int32 to);

  pFace* fItems = nullptr;
  int32 fCount = 0;
  int32 fGrowStep = 0;
  int32 fCapacity = 0;
  int32 fAllocated = 0;
};

typedef SorvanePtrArray<pFace*> pFacesArray;
