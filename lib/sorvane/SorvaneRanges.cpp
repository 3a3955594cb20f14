#include "lib/sorvane/SorvaneRanges.h"

#include "qev/QEVparallel.h"

#include <algorithm>

// Below this many items a range's thread costs about what it saves: a
// pass over a million points takes about a millisecond, a thread that waits
// for a core on a busy machine more.
static const size_t kItemsPerRange = size_t(1) << 20;

SorvaneRanges::SorvaneRanges(size_t n) : fItems(n)
{
  size_t most = n / kItemsPerRange;
  fCount = int32(std::clamp<size_t>(most, 1, size_t(QEVparallelSettings::Get().threads)));
}

void SorvaneRanges::Run(const std::function<void(int32, size_t, size_t)>& job) const
{
  if (fCount == 1) {
    job(0, 0, fItems);
    return;
  }
  QEVrunJobs(fCount, [&](int32 k) { job(k, Begin(k), End(k)); });
}
