/*
 * Keeps faces by value in one raw block. SetAlloc empties the list and takes a new block, AddItem
 * constructs a face in the first unused slot, and a full list grows through GrowSlot.
 */
#include "lib/sorvane/pFacesArray.h"

#include "lib/sorvane/SorvaneBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

void pFacesArray::SetAlloc(long initial, long step)
{
  DelAlloc();
  fItems = static_cast<pFace*>(SorvaneBlock::Allocate(initial, sizeof(pFace)));
  fCapacity = fAllocated = SorvaneBlock::Slots(initial);
  fGrowStep = SorvaneBlock::Slots(step);
}

// Face destructors matter only for heap indices, so the loop is skipped when no such face exists.
void pFacesArray::DelAlloc()
{
  if (pFace::AnyOnHeap())
    for (int32 i = 0; i < fCount; i++)
      fItems[i].~pFace();
  std::free(fItems);
  fItems = nullptr;
  fCount = fGrowStep = fCapacity = fAllocated = 0;
}

void pFacesArray::GrowForItems(long n)
{
  // Counts from the capacity, not from the items held: capacity 10 and n = 5 ask for 15.
  if (n > 0)
    Grow(long(fCapacity) + n);
}

// Faces hold no pointer into themselves, so realloc may move them.
void pFacesArray::Grow(long n)
{
  int32 capacity = std::max(SorvaneBlock::Slots(n), fCount);
  fItems = static_cast<pFace*>(SorvaneBlock::Provide(fItems, fAllocated, capacity, sizeof(pFace)));
  fCapacity = capacity;
}

// Moves the raw bytes, so ownership goes with them and the old slot must not be destroyed.
void pFacesArray::Relocate(int32 from, int32 to)
{
  std::memcpy(static_cast<void*>(fItems + to), static_cast<const void*>(fItems + from),
              sizeof(pFace));
}

pFace* pFacesArray::GrowSlot()
{
  Grow(SorvaneBlock::NextCapacity(fCapacity, fGrowStep));
  return fItems + fCount;
}

void pFacesArray::AddItem(const pFace& face)
{
  // A face of this list would move with the block: copy it first.
  if (MovesUnder(face)) {
    pFace copy(face);
    AddItem(std::move(copy));
    return;
  }
  new (Slot()) pFace(face);
  fCount++;
}

void pFacesArray::AddItem(pFace* face)
{
  // Deletes the emptied face on return, even if AddItem throws.
  std::unique_ptr<pFace> owned(face);
  AddItem(std::move(*owned));
}
