/*
 * Keeps untyped pointers in one block that is obtained through SorvaneBlock and released with
 * free. Adding an item grows the block when the count reaches the capacity, and the items
 * themselves are never deleted here.
 */
#include "lib/sorvane/SorvanePtrArrayBase.h"

#include "lib/sorvane/SorvaneBlock.h"

#include <algorithm>
#include <cstdlib>

SorvanePtrArrayBase::SorvanePtrArrayBase()
    : fItems(nullptr), fCount(0), fGrowStep(0), fCapacity(0), fAllocated(0)
{
}

SorvanePtrArrayBase::SorvanePtrArrayBase(long initial, long step) : SorvanePtrArrayBase()
{
  SetAlloc(initial, step);
}

SorvanePtrArrayBase::~SorvanePtrArrayBase()
{
  std::free(fItems);
}

void SorvanePtrArrayBase::SetAlloc(long initial, long step)
{
  // Must come first: it frees the old block before fItems is overwritten and resets the count to
  // zero.
  DelAlloc();
  fItems = static_cast<void**>(SorvaneBlock::Allocate(initial, sizeof(void*)));
  fCapacity = fAllocated = SorvaneBlock::Slots(initial);
  fGrowStep = SorvaneBlock::Slots(step);
}

void SorvanePtrArrayBase::DelAlloc()
{
  std::free(fItems);
  fItems = nullptr;
  fCount = fGrowStep = fCapacity = fAllocated = 0;
}

void SorvanePtrArrayBase::Grow(long n)
{
  // Never going below the count keeps held items: with 10 items, Grow(4) still leaves room for 10.
  int32 capacity = std::max(SorvaneBlock::Slots(n), fCount);
  fItems = static_cast<void**>(SorvaneBlock::Provide(fItems, fAllocated, capacity, sizeof(void*)));
  fCapacity = capacity;
}

void SorvanePtrArrayBase::GrowForItems(long n)
{
  if (n > 0)
    Grow(long(fCapacity) + n);
}

void SorvanePtrArrayBase::AddItem(void* item)
{
  if (fCount >= fCapacity)
    Grow(SorvaneBlock::NextCapacity(fCapacity, fGrowStep));
  fItems[fCount++] = item;
}

void SorvanePtrArrayBase::ClearItems()
{
  for (int32 i = 0; i < fCount; i++)
    fItems[i] = nullptr;
}

int32 SorvanePtrArrayBase::Search(int (*cmp)(void* item, void* key), void* key) const
{
  // Cleared slots are still visited, so cmp has to accept a null item.
  for (int32 i = 0; i < fCount; i++)
    if (cmp(fItems[i], key) == 0)
      return i;
  return -1;
}
