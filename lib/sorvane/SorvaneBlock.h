#pragma once

#include "platform/support/SupportDefs.h"

#include <cstddef>

// The storage rule shared by the pointer and value arrays. An array keeps the
// capacity its (initial, step) pair gives, but the allocation under it grows
// geometrically, so that a long run of appends with a small step copies each
// item a bounded number of times.
class SorvaneBlock {
public:
  // The capacity after an append found all `capacity` slots in use. A step
  // of 0 or less grows by the capacity itself (at least 4 slots).
  static int32 NextCapacity(int32 capacity, int32 step);
  // An exact block for n items; never null, even for n == 0.
  static void* Allocate(long n, size_t itemSize);
  // A block for n items, all bytes zero; never null.
  static void* Zeroed(long n, size_t itemSize);
  // Makes `block` (holding `allocated` items) hold at least `needed` items,
  // keeping its content; returns the block, possibly moved.
  static void* Provide(void* block, int32& allocated, int32 needed, size_t itemSize);
  // n limited to what an array can count.
  static int32 Slots(long n);
  // A number no array has had yet: lookups built over an array (the
  // parser's vertex index) compare it to notice replaced content.
  static uint64 NextSerial();
};
