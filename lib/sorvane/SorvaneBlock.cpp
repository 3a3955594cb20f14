/*
 * Works out array sizes and does the malloc and realloc behind them; counts are clamped to the
 * int32 range and a failed allocation throws.
 */
#include "lib/sorvane/SorvaneBlock.h"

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

void* SorvaneBlock::Allocate(long n, size_t itemSize)
{
  // At least one byte, as malloc(0) may return null.
  void* block = std::malloc(std::max<size_t>(size_t(Slots(n)) * itemSize, 1));
  if (block == nullptr)
    throw std::bad_alloc();
  return block;
}

void* SorvaneBlock::Provide(void* block, int32& allocated, int32 needed, size_t itemSize)
{
  if (block != nullptr && needed <= allocated)
    return block;
  // With 100 slots allocated and 101 needed, 150 are made, so the next 49 single appends move
  // nothing.
  long target = std::max(long(needed), long(allocated) + allocated / 2);
  int32 slots = Slots(target);
  void* grown = std::realloc(block, std::max<size_t>(size_t(slots) * itemSize, 1));
  if (grown == nullptr)
    throw std::bad_alloc();
  // Updated only on success, so after a throw the old block and its count still agree.
  allocated = slots;
  return grown;
}

uint64 SorvaneBlock::NextSerial()
{
  static std::atomic<uint64> serial{0};
  return ++serial;
}
