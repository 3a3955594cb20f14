#pragma once

#include "platform/kernel/OS.h"

#include <atomic>
#include <functional>

class QEVappliInterface;

// What every read of a parse checks: the abort flag on each read, and at
// check marks (every bufferSize bytes) the progress report, at most ten a
// second, and the thread's safe point for a cooperative pause.
class QEVreadMonitor {
public:
  QEVreadMonitor() = default;

  void Abort() { fAborted.store(true, std::memory_order_relaxed); }
  void ClearAbort() { fAborted.store(false, std::memory_order_relaxed); }
  bool IsAborted() const { return fAborted.load(std::memory_order_relaxed); }
  void ThrowIfAborted() const
  {
    if (IsAborted())
      ThrowAbort();
  }

  void SetAppliInterface(QEVappliInterface* appli) { fAppli = appli; }
  QEVappliInterface* GetAppliInterface() const { return fAppli; }

  // Called at every check mark with the position reached; may raise a
  // framework exception to end the parse (the scene's memory budget).
  void SetCheckpoint(std::function<void(uint64)> checkpoint)
  {
    fCheckpoint = std::move(checkpoint);
  }

  // A new parse: seconds count from here.
  void Start();
  // The position reached a check mark; returns the next one.
  uint64 Check(uint64 position, uint64 size, uint64 stride);
  // The parse ended well: done == total once, if reading did not say so.
  void Finish(uint64 size);
  bigtime_t GetStartTime() const { return fStart; }

private:
  [[noreturn]] static void ThrowAbort();
  void Report(uint64 done, uint64 size, bigtime_t now);

  std::atomic<bool> fAborted{false};
  QEVappliInterface* fAppli = nullptr;
  std::function<void(uint64)> fCheckpoint;
  bigtime_t fStart = 0;
  bigtime_t fLastReport = 0;
  bool fEndReported = false;
};
