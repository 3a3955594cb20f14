#pragma once

#include "platform/support/SupportDefs.h"

#include <cstddef>
#include <functional>

// [0, n) cut into ranges in order, one thread each when the list is long
// enough to pay for the threads (the cores, at most VELURN_THREADS). For
// passes whose result does not depend on how the list is cut: each item
// on its own, or a reduction that the ranges' results, taken in order,
// give exactly.
class SorvaneRanges {
public:
  explicit SorvaneRanges(size_t n);

  int32 Count() const { return fCount; }
  size_t Begin(int32 k) const { return fItems * size_t(k) / size_t(fCount); }
  size_t End(int32 k) const { return Begin(k + 1); }
  // job(k, Begin(k), End(k)) for every range, the caller's thread among
  // them; returns once all are done.
  void Run(const std::function<void(int32, size_t, size_t)>& job) const;

private:
  size_t fItems;
  int32 fCount;
};
