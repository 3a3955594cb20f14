/*
 * Turns the read position into abort checks, checkpoint calls and timed progress reports. Start
 * resets the clock, Check handles a mark and returns the next, and Finish sends the closing report
 * unless Check already did. fEndReported limits that report to one per Start.
 */
#include "qev/QEVreadMonitor.h"

#include "qev/QEVappliInterface.h"
#include "qev/QEVexception.h"

#include <algorithm>
#include <limits>

namespace {

const bigtime_t kReportInterval = 100000;  // at most ten reports a second

}  // namespace

void QEVreadMonitor::ThrowAbort()
{
  throw QEVabortException();
}

void QEVreadMonitor::Start()
{
  fStart = system_time();
  fLastReport = fStart;
  fEndReported = false;
}

// The abort is tested again after the safe point, since it may be asked while the thread is paused
// there. Position 900 of 1000 with stride 256 gives 1000 as the next mark, not 1156; at the end
// the largest uint64 means no further mark.
uint64 QEVreadMonitor::Check(uint64 position, uint64 size, uint64 stride)
{
  ThrowIfAborted();
  thread_safe_point();
  ThrowIfAborted();
  if (fCheckpoint)
    fCheckpoint(position);
  bigtime_t now = system_time();
  if (position >= size) {
    if (!fEndReported) {
      fEndReported = true;
      Report(size, size, now);
    }
    return std::numeric_limits<uint64>::max();
  }
  if (now - fLastReport >= kReportInterval)
    Report(position, size, now);
  return std::min(position + stride, size);
}

void QEVreadMonitor::Finish(uint64 size)
{
  if (!fEndReported) {
    fEndReported = true;
    Report(size, size, system_time());
  }
}

void QEVreadMonitor::Report(uint64 done, uint64 size, bigtime_t now)
{
  fLastReport = now;
  if (fAppli == nullptr)
    return;
  // Never zero seconds: hosts divide by it for the rate.
  double seconds = std::max<double>(double(now - fStart) / 1e6, 1e-6);
  fAppli->Progress(float(done), float(size), float(seconds));
}
