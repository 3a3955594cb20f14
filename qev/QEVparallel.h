#pragma once

#include "platform/support/SupportDefs.h"

#include <functional>
#include <vector>

// Large text inputs converted on several threads. A reader takes a window of
// whole lines from its lexer, cuts it into ranges that each start a
// statement, converts every range on a thread of its own into plain arrays
// (a statement it cannot convert cleanly is left for the serial code, so
// errors and their lines stay those of the serial parse), and then builds
// from the ranges in file order on its own thread.
struct QEVparallelSettings {
  // Threads for one load: the cores, at most VELURN_THREADS.
  int32 threads;
  // Inputs smaller than this keep the serial path (VELURN_PARALLEL_MIN_BYTES).
  uint64 minimumBytes;
  // Bytes each thread converts at once (VELURN_PARALLEL_WINDOW_BYTES).
  uint64 windowBytes;

  // From the machine and the environment, read once per process.
  static const QEVparallelSettings& Get();
  bool Parallel(uint64 inputSize) const { return threads > 1 && inputSize >= minimumBytes; }
};

// Whether a statement may end with this line: the line (without its line
// feed) is one no continuation mark can reach past.
using QEVlineCloses = bool (*)(const unsigned char* line, uint64 length);

// The end of the last line feed in data[0, size) after a line that closes,
// or 0 when there is none.
uint64 QEVlastClosedLine(const unsigned char* data, uint64 size, QEVlineCloses closes);

// Cuts data[0, size) into parts ranges of about equal size, each starting
// after a line feed that ends a closed line (or at 0); returns the parts + 1
// bounds, some ranges possibly empty.
std::vector<uint64> QEVsplitLines(const unsigned char* data, uint64 size, int32 parts,
                                  QEVlineCloses closes);

// Runs job(0) ... job(count - 1) on count threads, the caller's among them,
// and waits for all; then throws again the exception of the lowest job
// that raised one.
void QEVrunJobs(int32 count, const std::function<void(int32)>& job);
