#include "lib/sorvane/SorvaneBlock.h"

#include <sys/mman.h>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>

static const int32 kMaxSlots = INT32_MAX;

int32 SorvaneBlock::Slots(long n)
{
  return int32(std::clamp(n, 0L, long(kMaxSlots)));
}

int32 SorvaneBlock::NextCapacity(int32 capacity, int32 step)
{
  if (capacity >= kMaxSlots)
    throw std::length_error("array holds the largest count it can");
  long grow = step > 0 ? step : std::max(capacity, int32(4));
  return Slots(long(capacity) + grow);
}

// Blocks of many megabytes (a large model's vertices, faces and normals)
// are asked to be backed by huge pages: their first touch then faults once
// per 2 MB rather than once per 4 kB, and their random reads (normals,
// joins) miss the TLB far less. A hint only: without transparent huge
// pages nothing changes.
static void AdviseHuge(void* block, size_t bytes)
{
  const uintptr_t huge = uintptr_t(2) << 20;
  if (bytes < 2 * huge)
    return;
  uintptr_t from = (reinterpret_cast<uintptr_t>(block) + huge - 1) & ~(huge - 1);
  uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(huge - 1);
  if (to > from)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void* SorvaneBlock::Allocate(long n, size_t itemSize)
{
  size_t bytes = std::max<size_t>(size_t(Slots(n)) * itemSize, 1);
  void* block = std::malloc(bytes);
  if (block == nullptr)
    throw std::bad_alloc();
  AdviseHuge(block, bytes);
  return block;
}

void* SorvaneBlock::Zeroed(long n, size_t itemSize)
{
  // Advised before its pages are first touched: calloc's large blocks are
  // fresh mappings, zero without being written.
  size_t bytes = std::max<size_t>(size_t(Slots(n)) * itemSize, 1);
  void* block = std::calloc(bytes, 1);
  if (block == nullptr)
    throw std::bad_alloc();
  AdviseHuge(block, bytes);
  return block;
}

void* SorvaneBlock::Provide(void* block, int32& allocated, int32 needed, size_t itemSize)
{
  if (block != nullptr && needed <= allocated)
    return block;
  long target = std::max(long(needed), long(allocated) + allocated / 2);
  int32 slots = Slots(target);
  size_t bytes = std::max<size_t>(size_t(slots) * itemSize, 1);
  void* grown = std::realloc(block, bytes);
  if (grown == nullptr)
    throw std::bad_alloc();
  AdviseHuge(grown, bytes);
  allocated = slots;
  return grown;
}

uint64 SorvaneBlock::NextSerial()
{
  static std::atomic<uint64> serial{0};
  return ++serial;
}
